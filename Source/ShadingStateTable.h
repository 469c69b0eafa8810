// The 36 shading states by class name, with the three choices each one stands for, in the
// order the factory creates them. Plain data without GL, so that tools which only name states
// (the benchmark's options and reports) can use it too.
#pragma once

#include <string_view>

// The enumerators count from 0 and serve as indices into the name array of methodName, so a new or
// moved one must be matched there.
enum class ShadingMethod { Traditional, Deferred, Tiled };
// Indexes the arrays of both modelName and modelTitle; the order must agree in all three places.
enum class IlluminationModel { Phong, BlinnPhong, CookTorrance, Gooch };
// Indexes the array of kindName, under the same rule.
enum class LightKind { Local, Spot, Global };

// Every model and every light kind, in the order of their keys (1 to 4; l, s, g).
inline constexpr IlluminationModel illuminationModels[] = {
    IlluminationModel::Phong, IlluminationModel::BlinnPhong, IlluminationModel::CookTorrance,
    IlluminationModel::Gooch};
// Both lists are written out by hand: a new enumerator does not appear in them by itself, and
// loops over them would pass it by.
inline constexpr LightKind lightKinds[] = {LightKind::Local, LightKind::Spot, LightKind::Global};

// One row of shadingStateTable. The rows are initialised by position, so the order of these fields
// is the order of the columns.
struct ShadingStateInfo {
    // Points to a string literal, so it stays valid for the whole run and a row can be copied
    // freely.
    const char* name; // the class name, e.g. "DeferPhongLocal"
    ShadingMethod method;
    IlluminationModel model;
    LightKind kind;
};

// The words the class names are made of ("Trad"/"Defer" aside) and reports print.
constexpr const char* methodName(ShadingMethod method) {
    // Must follow the order of ShadingMethod. These words are not the class name prefixes:
    // Deferred gives "deferred" here, while its classes start with "Defer".
    constexpr const char* names[] = {"traditional", "deferred", "tiled"};
    return names[static_cast<int>(method)];
}
constexpr const char* modelName(IlluminationModel model) {
    // Spelled without hyphens, exactly as inside the class names, so that the middle part of
    // "TradCookTorranceSpot" is modelName(CookTorrance).
    constexpr const char* names[] = {"Phong", "BlinnPhong", "CookTorrance", "Gooch"};
    return names[static_cast<int>(model)];
}
// The model as the overlay and the reports write it.
constexpr const char* modelTitle(IlluminationModel model) {
    // Differs from modelName in the hyphens of the two double names, so a title cannot be used to
    // build a name for shadingStateIndex.
    constexpr const char* names[] = {"Phong", "Blinn-Phong", "Cook-Torrance", "Gooch"};
    return names[static_cast<int>(model)];
}
constexpr const char* kindName(LightKind kind) {
    // These are the endings of the class names, as in "TiledGoochSpot" for Spot.
    constexpr const char* names[] = {"Local", "Spot", "Global"};
    return names[static_cast<int>(kind)];
}

// clang-format off
inline constexpr ShadingStateInfo shadingStateTable[] = {
    {"TradPhongLocal",          ShadingMethod::Traditional, IlluminationModel::Phong,        LightKind::Local},
    {"TradBlinnPhongLocal",     ShadingMethod::Traditional, IlluminationModel::BlinnPhong,   LightKind::Local},
    {"TradCookTorranceLocal",   ShadingMethod::Traditional, IlluminationModel::CookTorrance, LightKind::Local},
    {"TradGoochLocal",          ShadingMethod::Traditional, IlluminationModel::Gooch,        LightKind::Local},
    {"TradPhongSpot",           ShadingMethod::Traditional, IlluminationModel::Phong,        LightKind::Spot},
    {"TradBlinnPhongSpot",      ShadingMethod::Traditional, IlluminationModel::BlinnPhong,   LightKind::Spot},
    {"TradCookTorranceSpot",    ShadingMethod::Traditional, IlluminationModel::CookTorrance, LightKind::Spot},
    {"TradGoochSpot",           ShadingMethod::Traditional, IlluminationModel::Gooch,        LightKind::Spot},
    {"TradPhongGlobal",         ShadingMethod::Traditional, IlluminationModel::Phong,        LightKind::Global},
    {"TradBlinnPhongGlobal",    ShadingMethod::Traditional, IlluminationModel::BlinnPhong,   LightKind::Global},
    {"TradCookTorranceGlobal",  ShadingMethod::Traditional, IlluminationModel::CookTorrance, LightKind::Global},
    {"TradGoochGlobal",         ShadingMethod::Traditional, IlluminationModel::Gooch,        LightKind::Global},
    {"DeferPhongLocal",         ShadingMethod::Deferred,    IlluminationModel::Phong,        LightKind::Local},
    {"DeferBlinnPhongLocal",    ShadingMethod::Deferred,    IlluminationModel::BlinnPhong,   LightKind::Local},
    {"DeferCookTorranceLocal",  ShadingMethod::Deferred,    IlluminationModel::CookTorrance, LightKind::Local},
    {"DeferGoochLocal",         ShadingMethod::Deferred,    IlluminationModel::Gooch,        LightKind::Local},
    {"DeferPhongSpot",          ShadingMethod::Deferred,    IlluminationModel::Phong,        LightKind::Spot},
    {"DeferBlinnPhongSpot",     ShadingMethod::Deferred,    IlluminationModel::BlinnPhong,   LightKind::Spot},
    {"DeferCookTorranceSpot",   ShadingMethod::Deferred,    IlluminationModel::CookTorrance, LightKind::Spot},
    {"DeferGoochSpot",          ShadingMethod::Deferred,    IlluminationModel::Gooch,        LightKind::Spot},
    {"DeferPhongGlobal",        ShadingMethod::Deferred,    IlluminationModel::Phong,        LightKind::Global},
    {"DeferBlinnPhongGlobal",   ShadingMethod::Deferred,    IlluminationModel::BlinnPhong,   LightKind::Global},
    {"DeferCookTorranceGlobal", ShadingMethod::Deferred,    IlluminationModel::CookTorrance, LightKind::Global},
    {"DeferGoochGlobal",        ShadingMethod::Deferred,    IlluminationModel::Gooch,        LightKind::Global},
    {"TiledPhongLocal",        ShadingMethod::Tiled,       IlluminationModel::Phong,        LightKind::Local},
    {"TiledBlinnPhongLocal",   ShadingMethod::Tiled,       IlluminationModel::BlinnPhong,   LightKind::Local},
    {"TiledCookTorranceLocal", ShadingMethod::Tiled,       IlluminationModel::CookTorrance, LightKind::Local},
    {"TiledGoochLocal",        ShadingMethod::Tiled,       IlluminationModel::Gooch,        LightKind::Local},
    {"TiledPhongSpot",         ShadingMethod::Tiled,       IlluminationModel::Phong,        LightKind::Spot},
    {"TiledBlinnPhongSpot",    ShadingMethod::Tiled,       IlluminationModel::BlinnPhong,   LightKind::Spot},
    {"TiledCookTorranceSpot",  ShadingMethod::Tiled,       IlluminationModel::CookTorrance, LightKind::Spot},
    {"TiledGoochSpot",         ShadingMethod::Tiled,       IlluminationModel::Gooch,        LightKind::Spot},
    {"TiledPhongGlobal",       ShadingMethod::Tiled,       IlluminationModel::Phong,        LightKind::Global},
    {"TiledBlinnPhongGlobal",  ShadingMethod::Tiled,       IlluminationModel::BlinnPhong,   LightKind::Global},
    {"TiledCookTorranceGlobal",ShadingMethod::Tiled,       IlluminationModel::CookTorrance, LightKind::Global},
    {"TiledGoochGlobal",       ShadingMethod::Tiled,       IlluminationModel::Gooch,        LightKind::Global},
};
// clang-format on

constexpr int numShadingStates = sizeof(shadingStateTable) / sizeof(shadingStateTable[0]);

// The position in the table of the state called `name`, or -1.
constexpr int shadingStateIndex(std::string_view name) {
    // `name` is a string_view, so == compares length and characters, not addresses, and a name
    // typed by a user matches as well as a literal. The match is exact and case-sensitive:
    // "DeferPhongLocal" gives 12, "deferphonglocal" finds nothing.
    for (int i = 0; i < numShadingStates; i++)
        if (name == shadingStateTable[i].name)
            return i;
    // An unknown name is an ordinary result, which callers must test before indexing;
    // ShadingStateFactory::find turns it into null.
    return -1;
}

// The position of the state that makes these three choices (every combination exists).
constexpr int shadingStateIndex(ShadingMethod method, IlluminationModel model, LightKind kind) {
    // Searches the rows instead of computing the position, so it stays right if the table is
    // reordered. Tiled, Gooch and Spot run past the 24 traditional and deferred rows and the 4
    // tiled local ones, then match the fourth spot row: 24 + 4 + 3 = 31.
    for (int i = 0; i < numShadingStates; i++)
        if (shadingStateTable[i].method == method && shadingStateTable[i].model == model &&
            shadingStateTable[i].kind == kind)
            return i;
    // Not reached while the table holds a row for each combination. After adding an enumerator
    // without its rows, callers would get -1 here and must not index with it.
    return -1;
}
