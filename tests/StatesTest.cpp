// The state machine: creation order, singletons and every cell of the transition table.
#include "DeferBlinnPhongGlobal.h"
#include "DeferBlinnPhongLocal.h"
#include "DeferBlinnPhongSpot.h"
#include "DeferCookTorranceGlobal.h"
#include "DeferCookTorranceLocal.h"
#include "DeferCookTorranceSpot.h"
#include "DeferGoochGlobal.h"
#include "DeferGoochLocal.h"
#include "DeferGoochSpot.h"
#include "DeferPhongGlobal.h"
#include "DeferPhongLocal.h"
#include "DeferPhongSpot.h"
#include "ShadingStateFactory.h"
#include "TradBlinnPhongGlobal.h"
#include "TradBlinnPhongLocal.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceGlobal.h"
#include "TradCookTorranceLocal.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochGlobal.h"
#include "TradGoochLocal.h"
#include "TradGoochSpot.h"
#include "TradPhongGlobal.h"
#include "TradPhongLocal.h"
#include "TradPhongSpot.h"
#include "Window.h"

#include "GlTestEnvironment.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class StatesTest : public gltest::GlTest {};

// The classes in the factory's creation order, each with its getPointer.
const std::vector<std::pair<std::string, std::function<ShadingState*()>>> classes = {
    {"TradPhongLocal", [] { return static_cast<ShadingState*>(TradPhongLocal::getPointer()); }},
    {"TradBlinnPhongLocal",
     [] { return static_cast<ShadingState*>(TradBlinnPhongLocal::getPointer()); }},
    {"TradCookTorranceLocal",
     [] { return static_cast<ShadingState*>(TradCookTorranceLocal::getPointer()); }},
    {"TradGoochLocal", [] { return static_cast<ShadingState*>(TradGoochLocal::getPointer()); }},
    {"TradPhongSpot", [] { return static_cast<ShadingState*>(TradPhongSpot::getPointer()); }},
    {"TradBlinnPhongSpot",
     [] { return static_cast<ShadingState*>(TradBlinnPhongSpot::getPointer()); }},
    {"TradCookTorranceSpot",
     [] { return static_cast<ShadingState*>(TradCookTorranceSpot::getPointer()); }},
    {"TradGoochSpot", [] { return static_cast<ShadingState*>(TradGoochSpot::getPointer()); }},
    {"TradPhongGlobal", [] { return static_cast<ShadingState*>(TradPhongGlobal::getPointer()); }},
    {"TradBlinnPhongGlobal",
     [] { return static_cast<ShadingState*>(TradBlinnPhongGlobal::getPointer()); }},
    {"TradCookTorranceGlobal",
     [] { return static_cast<ShadingState*>(TradCookTorranceGlobal::getPointer()); }},
    {"TradGoochGlobal", [] { return static_cast<ShadingState*>(TradGoochGlobal::getPointer()); }},
    {"DeferPhongLocal", [] { return static_cast<ShadingState*>(DeferPhongLocal::getPointer()); }},
    {"DeferBlinnPhongLocal",
     [] { return static_cast<ShadingState*>(DeferBlinnPhongLocal::getPointer()); }},
    {"DeferCookTorranceLocal",
     [] { return static_cast<ShadingState*>(DeferCookTorranceLocal::getPointer()); }},
    {"DeferGoochLocal", [] { return static_cast<ShadingState*>(DeferGoochLocal::getPointer()); }},
    {"DeferPhongSpot", [] { return static_cast<ShadingState*>(DeferPhongSpot::getPointer()); }},
    {"DeferBlinnPhongSpot",
     [] { return static_cast<ShadingState*>(DeferBlinnPhongSpot::getPointer()); }},
    {"DeferCookTorranceSpot",
     [] { return static_cast<ShadingState*>(DeferCookTorranceSpot::getPointer()); }},
    {"DeferGoochSpot", [] { return static_cast<ShadingState*>(DeferGoochSpot::getPointer()); }},
    {"DeferPhongGlobal", [] { return static_cast<ShadingState*>(DeferPhongGlobal::getPointer()); }},
    {"DeferBlinnPhongGlobal",
     [] { return static_cast<ShadingState*>(DeferBlinnPhongGlobal::getPointer()); }},
    {"DeferCookTorranceGlobal",
     [] { return static_cast<ShadingState*>(DeferCookTorranceGlobal::getPointer()); }},
    {"DeferGoochGlobal", [] { return static_cast<ShadingState*>(DeferGoochGlobal::getPointer()); }},
};

// Row: a state; cells: the state reached by enableTraditional, enableDeferred, enableLocal,
// enableSpot, enableGlobal, enablePhong, enableBlinnPhong, enableCookTorrance, enableGooch.
const std::vector<std::pair<std::string, std::vector<std::string>>> transitions = {
    {"TradPhongLocal",
     {"itself", "DeferPhongLocal", "itself", "TradPhongSpot", "TradPhongGlobal", "itself",
      "TradBlinnPhongLocal", "TradCookTorranceLocal", "TradGoochLocal"}},
    {"TradBlinnPhongLocal",
     {"itself", "DeferBlinnPhongLocal", "itself", "TradBlinnPhongSpot", "TradBlinnPhongGlobal",
      "TradPhongLocal", "itself", "TradCookTorranceLocal", "TradGoochLocal"}},
    {"TradCookTorranceLocal",
     {"itself", "DeferCookTorranceLocal", "itself", "TradCookTorranceSpot",
      "TradCookTorranceGlobal", "TradPhongLocal", "TradBlinnPhongLocal", "itself",
      "TradGoochLocal"}},
    {"TradGoochLocal",
     {"itself", "DeferGoochLocal", "itself", "TradGoochSpot", "TradGoochGlobal", "TradPhongLocal",
      "TradBlinnPhongLocal", "TradCookTorranceLocal", "itself"}},
    {"TradPhongGlobal",
     {"itself", "DeferPhongGlobal", "TradPhongLocal", "TradPhongSpot", "itself", "itself",
      "TradBlinnPhongGlobal", "TradCookTorranceGlobal", "TradGoochGlobal"}},
    {"TradBlinnPhongGlobal",
     {"itself", "DeferBlinnPhongGlobal", "TradBlinnPhongLocal", "TradBlinnPhongSpot", "itself",
      "TradPhongGlobal", "itself", "TradCookTorranceGlobal", "TradGoochGlobal"}},
    {"TradCookTorranceGlobal",
     {"itself", "DeferCookTorranceGlobal", "TradCookTorranceLocal", "TradCookTorranceSpot",
      "itself", "TradPhongGlobal", "TradBlinnPhongGlobal", "itself", "TradGoochGlobal"}},
    {"TradGoochGlobal",
     {"itself", "DeferGoochGlobal", "TradGoochLocal", "TradGoochSpot", "itself", "TradPhongGlobal",
      "TradBlinnPhongGlobal", "TradCookTorranceGlobal", "itself"}},
    {"TradPhongSpot",
     {"itself", "DeferPhongSpot", "TradPhongLocal", "itself", "TradPhongGlobal", "itself",
      "TradBlinnPhongSpot", "TradCookTorranceSpot", "TradGoochSpot"}},
    {"TradBlinnPhongSpot",
     {"itself", "DeferBlinnPhongSpot", "TradBlinnPhongLocal", "itself", "TradBlinnPhongGlobal",
      "TradPhongSpot", "itself", "TradCookTorranceSpot", "TradGoochSpot"}},
    {"TradCookTorranceSpot",
     {"itself", "DeferCookTorranceSpot", "TradCookTorranceLocal", "itself",
      "TradCookTorranceGlobal", "TradPhongSpot", "TradBlinnPhongSpot", "itself", "TradGoochSpot"}},
    {"TradGoochSpot",
     {"itself", "DeferGoochSpot", "TradGoochLocal", "itself", "TradGoochGlobal", "TradPhongSpot",
      "TradBlinnPhongSpot", "TradCookTorranceSpot", "itself"}},
    {"DeferPhongLocal",
     {"TradPhongLocal", "itself", "itself", "DeferPhongSpot", "DeferPhongGlobal", "itself",
      "DeferBlinnPhongLocal", "DeferCookTorranceLocal", "DeferGoochLocal"}},
    {"DeferBlinnPhongLocal",
     {"TradBlinnPhongLocal", "itself", "itself", "DeferBlinnPhongSpot", "DeferBlinnPhongGlobal",
      "DeferPhongLocal", "itself", "DeferCookTorranceLocal", "DeferGoochLocal"}},
    {"DeferCookTorranceLocal",
     {"TradCookTorranceLocal", "itself", "itself", "DeferCookTorranceSpot",
      "DeferCookTorranceGlobal", "DeferPhongLocal", "DeferBlinnPhongLocal", "itself",
      "DeferGoochLocal"}},
    {"DeferGoochLocal",
     {"TradGoochLocal", "itself", "itself", "DeferGoochSpot", "DeferGoochGlobal", "DeferPhongLocal",
      "DeferBlinnPhongLocal", "DeferCookTorranceLocal", "itself"}},
    {"DeferPhongGlobal",
     {"TradPhongGlobal", "itself", "DeferPhongLocal", "DeferPhongSpot", "itself", "itself",
      "DeferBlinnPhongGlobal", "DeferCookTorranceGlobal", "DeferGoochGlobal"}},
    {"DeferBlinnPhongGlobal",
     {"TradBlinnPhongGlobal", "itself", "DeferBlinnPhongLocal", "DeferBlinnPhongSpot", "itself",
      "DeferPhongGlobal", "itself", "DeferCookTorranceGlobal", "DeferGoochGlobal"}},
    {"DeferCookTorranceGlobal",
     {"TradCookTorranceGlobal", "itself", "DeferCookTorranceLocal", "DeferCookTorranceSpot",
      "itself", "DeferPhongGlobal", "DeferBlinnPhongGlobal", "itself", "DeferGoochGlobal"}},
    {"DeferGoochGlobal",
     {"TradGoochGlobal", "itself", "DeferGoochLocal", "DeferGoochSpot", "itself",
      "DeferPhongGlobal", "DeferBlinnPhongGlobal", "DeferCookTorranceGlobal", "itself"}},
    {"DeferPhongSpot",
     {"TradPhongSpot", "itself", "DeferPhongLocal", "itself", "DeferPhongGlobal", "itself",
      "DeferBlinnPhongSpot", "DeferCookTorranceSpot", "DeferGoochSpot"}},
    {"DeferBlinnPhongSpot",
     {"TradBlinnPhongSpot", "itself", "DeferBlinnPhongLocal", "itself", "DeferBlinnPhongGlobal",
      "DeferPhongSpot", "itself", "DeferCookTorranceSpot", "DeferGoochSpot"}},
    {"DeferCookTorranceSpot",
     {"TradCookTorranceSpot", "itself", "DeferCookTorranceLocal", "itself",
      "DeferCookTorranceGlobal", "DeferPhongSpot", "DeferBlinnPhongSpot", "itself",
      "DeferGoochSpot"}},
    {"DeferGoochSpot",
     {"TradGoochSpot", "itself", "DeferGoochLocal", "itself", "DeferGoochGlobal", "DeferPhongSpot",
      "DeferBlinnPhongSpot", "DeferCookTorranceSpot", "itself"}},
};

// The display text follows the class name: method, model, light kind.
std::string expectedDescription(const std::string& name) {
    const bool traditional = name.rfind("Trad", 0) == 0;
    const std::string rest = name.substr(traditional ? 4 : 5);
    std::string text = traditional ? "Traditional shading with " : "Deferred shading with ";
    const std::pair<const char*, const char*> models[] = {{"Phong", "Phong"},
                                                          {"BlinnPhong", "Blinn-Phong"},
                                                          {"CookTorrance", "Cook-Torrance"},
                                                          {"Gooch", "Gooch"}};
    for (const auto& [model, shown] : models)
        if (rest.rfind(model, 0) == 0)
            text += shown;
    text += " illumination and ";
    if (rest.find("Local") != std::string::npos)
        return text + "point lights with local influence";
    if (rest.find("Global") != std::string::npos)
        return text + "point lights with global influence";
    return text + "spot lights";
}

Geometry* lights = nullptr;

// The one factory of the process, made on first use.
ShadingStateFactory& theFactory() {
    static ShadingStateFactory* factory = [] {
        reshapeWindow(gltest::kWidth, gltest::kHeight);
        lights = new Geometry(10, 10);
        return new ShadingStateFactory(10, lights);
    }();
    return *factory;
}

TEST_F(StatesTest, FactoryCreatesEveryStateOnceInOrder) {
    for (const auto& [name, pointer] : classes)
        EXPECT_EQ(pointer(), nullptr) << name << " exists before the factory";

    ShadingStateFactory& factory = theFactory();
    for (size_t i = 0; i < classes.size(); i++) {
        const auto& [name, pointer] = classes[i];
        EXPECT_EQ(factory.states[i], pointer()) << name;
        EXPECT_STREQ(shadingStateTable[i].name, name.c_str());
        EXPECT_EQ(factory.find(name), pointer()) << name;
        EXPECT_EQ(pointer()->description, expectedDescription(name)) << name;
    }

    EXPECT_EQ(factory.find("DeferPhong"), nullptr);

    // A second request ignores its arguments.
    Geometry other(20, 20);
    EXPECT_EQ(TradPhongSpot::getInstance(20, &other), TradPhongSpot::getPointer());
    EXPECT_EQ(TradPhongSpot::getPointer()->lightGeometry, lights);
    EXPECT_EQ(DeferGoochGlobal::getInstance(&other), DeferGoochGlobal::getPointer());
    EXPECT_EQ(DeferGoochGlobal::getPointer()->lightGeometry, lights);

    // All deferred states share one G-buffer; the Gooch ones one lighting buffer.
    for (ShadingState* state : factory.states)
        if (auto* deferred = dynamic_cast<DeferShader*>(state)) {
            EXPECT_EQ(deferred->gBuffer, DeferPhongLocal::getPointer()->gBuffer);
            EXPECT_EQ(deferred->sceneNormalTex, DeferPhongLocal::getPointer()->sceneNormalTex);
        }
    EXPECT_EQ(DeferGoochSpot::getPointer()->lightingTex,
              DeferGoochLocal::getPointer()->lightingTex);
    EXPECT_NE(DeferGoochSpot::getPointer()->ambientFragmentProgram,
              DeferPhongSpot::getPointer()->ambientFragmentProgram);
}

TEST_F(StatesTest, EveryTransitionReachesItsTableCell) {
    theFactory();
    std::map<std::string, ShadingState*> byName;
    for (const auto& [name, pointer] : classes)
        byName[name] = pointer();
    const std::vector<std::pair<const char*, ShadingState* (ShadingState::*)()>> operations = {
        {"enableTraditional", &ShadingState::enableTraditional},
        {"enableDeferred", &ShadingState::enableDeferred},
        {"enableLocal", &ShadingState::enableLocal},
        {"enableSpot", &ShadingState::enableSpot},
        {"enableGlobal", &ShadingState::enableGlobal},
        {"enablePhong", &ShadingState::enablePhong},
        {"enableBlinnPhong", &ShadingState::enableBlinnPhong},
        {"enableCookTorrance", &ShadingState::enableCookTorrance},
        {"enableGooch", &ShadingState::enableGooch},
    };
    int cells = 0;
    for (const auto& [from, row] : transitions) {
        ShadingState* state = byName.at(from);
        for (size_t op = 0; op < operations.size(); op++) {
            const std::string& to = row[op] == "itself" ? from : row[op];
            EXPECT_EQ((state->*operations[op].second)(), byName.at(to))
                << from << "." << operations[op].first << " should reach " << to;
            cells++;
        }
    }
    EXPECT_EQ(cells, 216);
    // Switching the method there and back returns the start; a state's own three values
    // keep it, however often applied.
    for (const auto& [name, state] : byName) {
        EXPECT_EQ(state->enableDeferred()->enableTraditional()->enableDeferred(),
                  state->enableDeferred());
        EXPECT_EQ(state->enableTraditional()->enableDeferred()->enableTraditional(),
                  state->enableTraditional());
    }
}

} // namespace
