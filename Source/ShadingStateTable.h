// The 24 shading states by class name, with the three choices each one stands for, in the
// order the factory creates them. Plain data without GL, so that tools which only name states
// (the benchmark's options and reports) can use it too.
#pragma once

#include <string_view>

enum class ShadingMethod { Traditional, Deferred };
enum class IlluminationModel { Phong, BlinnPhong, CookTorrance, Gooch };
enum class LightKind { Local, Spot, Global };

// Every model and every light kind, in the order of their keys (1 to 4; l, s, g).
inline constexpr IlluminationModel illuminationModels[] = {
    IlluminationModel::Phong, IlluminationModel::BlinnPhong, IlluminationModel::CookTorrance,
    IlluminationModel::Gooch};
inline constexpr LightKind lightKinds[] = {LightKind::Local, LightKind::Spot, LightKind::Global};

struct ShadingStateInfo {
    const char* name; // the class name, e.g. "DeferPhongLocal"
    ShadingMethod method;
    IlluminationModel model;
    LightKind kind;
};

// The words the class names are made of ("Trad"/"Defer" aside) and reports print.
constexpr const char* methodName(ShadingMethod method) {
    return method == ShadingMethod::Traditional ? "traditional" : "deferred";
}
constexpr const char* modelName(IlluminationModel model) {
    constexpr const char* names[] = {"Phong", "BlinnPhong", "CookTorrance", "Gooch"};
    return names[static_cast<int>(model)];
}
constexpr const char* kindName(LightKind kind) {
    constexpr const char* names[] = {"Local", "Spot", "Global"};
    return names[static_cast<int>(kind)];
}

namespace shadingstates {
using M = ShadingMethod;
using I = IlluminationModel;
using K = LightKind;
inline constexpr ShadingStateInfo table[] = {
    {"TradPhongLocal", M::Traditional, I::Phong, K::Local},
    {"TradBlinnPhongLocal", M::Traditional, I::BlinnPhong, K::Local},
    {"TradCookTorranceLocal", M::Traditional, I::CookTorrance, K::Local},
    {"TradGoochLocal", M::Traditional, I::Gooch, K::Local},
    {"TradPhongSpot", M::Traditional, I::Phong, K::Spot},
    {"TradBlinnPhongSpot", M::Traditional, I::BlinnPhong, K::Spot},
    {"TradCookTorranceSpot", M::Traditional, I::CookTorrance, K::Spot},
    {"TradGoochSpot", M::Traditional, I::Gooch, K::Spot},
    {"TradPhongGlobal", M::Traditional, I::Phong, K::Global},
    {"TradBlinnPhongGlobal", M::Traditional, I::BlinnPhong, K::Global},
    {"TradCookTorranceGlobal", M::Traditional, I::CookTorrance, K::Global},
    {"TradGoochGlobal", M::Traditional, I::Gooch, K::Global},
    {"DeferPhongLocal", M::Deferred, I::Phong, K::Local},
    {"DeferBlinnPhongLocal", M::Deferred, I::BlinnPhong, K::Local},
    {"DeferCookTorranceLocal", M::Deferred, I::CookTorrance, K::Local},
    {"DeferGoochLocal", M::Deferred, I::Gooch, K::Local},
    {"DeferPhongSpot", M::Deferred, I::Phong, K::Spot},
    {"DeferBlinnPhongSpot", M::Deferred, I::BlinnPhong, K::Spot},
    {"DeferCookTorranceSpot", M::Deferred, I::CookTorrance, K::Spot},
    {"DeferGoochSpot", M::Deferred, I::Gooch, K::Spot},
    {"DeferPhongGlobal", M::Deferred, I::Phong, K::Global},
    {"DeferBlinnPhongGlobal", M::Deferred, I::BlinnPhong, K::Global},
    {"DeferCookTorranceGlobal", M::Deferred, I::CookTorrance, K::Global},
    {"DeferGoochGlobal", M::Deferred, I::Gooch, K::Global},
};
} // namespace shadingstates

constexpr int numShadingStates = sizeof(shadingstates::table) / sizeof(shadingstates::table[0]);
inline constexpr const ShadingStateInfo (&shadingStateTable)[numShadingStates] =
    shadingstates::table;

// The position in the table of the state called `name`, or -1.
constexpr int shadingStateIndex(std::string_view name) {
    for (int i = 0; i < numShadingStates; i++)
        if (name == shadingStateTable[i].name)
            return i;
    return -1;
}

// The position of the state that makes these three choices (every combination exists).
constexpr int shadingStateIndex(ShadingMethod method, IlluminationModel model, LightKind kind) {
    for (int i = 0; i < numShadingStates; i++)
        if (shadingStateTable[i].method == method && shadingStateTable[i].model == model &&
            shadingStateTable[i].kind == kind)
            return i;
    return -1;
}
