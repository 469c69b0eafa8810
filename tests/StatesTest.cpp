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
#include "TiledBlinnPhongGlobal.h"
#include "TiledBlinnPhongLocal.h"
#include "TiledBlinnPhongSpot.h"
#include "TiledCookTorranceGlobal.h"
#include "TiledCookTorranceLocal.h"
#include "TiledCookTorranceSpot.h"
#include "TiledGoochGlobal.h"
#include "TiledGoochLocal.h"
#include "TiledGoochSpot.h"
#include "TiledPhongGlobal.h"
#include "TiledPhongLocal.h"
#include "TiledPhongSpot.h"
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
#include <string>
#include <vector>

namespace {

// Checks the shading states against three independent descriptions of them: the list of classes
// below, the display text built from each class name, and the rows of shadingStateTable. Both
// tests work on the single factory that theFactory() makes on first use, so the states, and the
// light geometry they were given, live on from one test to the next. The first test needs the
// process as it was before that factory existed; it then compares pointers, names, texts and
// shared buffers. The second calls the transition methods on each state and compares the state
// reached with the one a search of the table finds.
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
    {"TiledPhongLocal", [] { return static_cast<ShadingState*>(TiledPhongLocal::getPointer()); }},
    {"TiledBlinnPhongLocal",
     [] { return static_cast<ShadingState*>(TiledBlinnPhongLocal::getPointer()); }},
    {"TiledCookTorranceLocal",
     [] { return static_cast<ShadingState*>(TiledCookTorranceLocal::getPointer()); }},
    {"TiledGoochLocal", [] { return static_cast<ShadingState*>(TiledGoochLocal::getPointer()); }},
    {"TiledPhongSpot", [] { return static_cast<ShadingState*>(TiledPhongSpot::getPointer()); }},
    {"TiledBlinnPhongSpot",
     [] { return static_cast<ShadingState*>(TiledBlinnPhongSpot::getPointer()); }},
    {"TiledCookTorranceSpot",
     [] { return static_cast<ShadingState*>(TiledCookTorranceSpot::getPointer()); }},
    {"TiledGoochSpot", [] { return static_cast<ShadingState*>(TiledGoochSpot::getPointer()); }},
    {"TiledPhongGlobal", [] { return static_cast<ShadingState*>(TiledPhongGlobal::getPointer()); }},
    {"TiledBlinnPhongGlobal",
     [] { return static_cast<ShadingState*>(TiledBlinnPhongGlobal::getPointer()); }},
    {"TiledCookTorranceGlobal",
     [] { return static_cast<ShadingState*>(TiledCookTorranceGlobal::getPointer()); }},
    {"TiledGoochGlobal", [] { return static_cast<ShadingState*>(TiledGoochGlobal::getPointer()); }},
};

// The display text follows the class name: method, model, light kind.
std::string expectedDescription(const std::string& name) {
    // The three tables of this function spell the texts out again instead of reading them from the
    // program, so a changed description shows up as a mismatch. TradBlinnPhongSpot, for example,
    // gives "Traditional shading with Blinn-Phong illumination and spot lights".
    const std::pair<const char*, const char*> methods[] = {
        {"Trad", "Traditional shading with "},
        {"Defer", "Deferred shading with "},
        {"Tiled", "Tiled forward shading with "}};
    std::string rest, text;
    for (const auto& [prefix, shown] : methods)
        if (name.rfind(prefix, 0) == 0) {
            // What is left starts with the model: TradBlinnPhongSpot leaves BlinnPhongSpot. The
            // model search below relies on this, and with no known method in front, the rest stays
            // empty and no model is added.
            rest = name.substr(std::string(prefix).size());
            text = shown;
        }
    const std::pair<const char*, const char*> models[] = {{"Phong", "Phong"},
                                                          {"BlinnPhong", "Blinn-Phong"},
                                                          {"CookTorrance", "Cook-Torrance"},
                                                          {"Gooch", "Gooch"}};
    // The model must stand at the very start of the rest. A search anywhere in it would find Phong
    // inside BlinnPhongSpot too and add both texts.
    for (const auto& [model, shown] : models)
        if (rest.rfind(model, 0) == 0)
            text += shown;
    text += " illumination and ";
    if (rest.find("Local") != std::string::npos)
        return text + "point lights with local influence";
    if (rest.find("Global") != std::string::npos)
        return text + "point lights with global influence";
    // Spot is not looked for: a name with neither Local nor Global in it ends here.
    return text + "spot lights";
}

// Null until theFactory() has run; afterwards the geometry that the states must go on pointing at,
// which the first test compares with their lightGeometry.
Geometry* lights = nullptr;

// The one factory of the process, made on first use.
ShadingStateFactory& theFactory() {
    // The lambda runs only at the first call, so later calls, from whichever test, get the same
    // factory. Neither it nor the geometry is deleted here, as the states found through getPointer
    // are used until the process ends.
    static ShadingStateFactory* factory = [] {
        // The window gets its size before the factory is built, so the states are constructed with
        // that size already in force.
        reshapeWindow(gltest::kWidth, gltest::kHeight);
        lights = new Geometry(10, 10);
        return new ShadingStateFactory(10, lights);
    }();
    return *factory;
}

// Has to be the first user of theFactory() in the process: once another test has made the states,
// the null checks at its start fail. GoogleTest runs the tests of a suite in the order they are
// defined unless told to shuffle them, so this one stays above the transition test.
TEST_F(StatesTest, FactoryCreatesEveryStateOnceInOrder) {
    for (const auto& [name, pointer] : classes)
        EXPECT_EQ(pointer(), nullptr) << name << " exists before the factory";

    ShadingStateFactory& factory = theFactory();
    // Fatal, because the loop below uses the list's index for factory.states and shadingStateTable
    // as well; a longer list would read past the table's rows.
    ASSERT_EQ(classes.size(), size_t(numShadingStates));
    for (size_t i = 0; i < classes.size(); i++) {
        const auto& [name, pointer] = classes[i];
        EXPECT_EQ(factory.states[i], pointer()) << name;
        EXPECT_STREQ(shadingStateTable[i].name, name.c_str());
        EXPECT_EQ(factory.find(name), pointer()) << name;
        EXPECT_EQ(pointer()->description, expectedDescription(name)) << name;
    }

    // The beginning shared by DeferPhongLocal, DeferPhongSpot and DeferPhongGlobal: find must
    // match whole names and return null otherwise.
    EXPECT_EQ(factory.find("DeferPhong"), nullptr);

    // A second request ignores its arguments.
    Geometry other(20, 20);
    // One state of each method is asked again, with another geometry and, where a light count is
    // taken, 20 instead of 10. The geometry passed is a local of this test, so a state that took
    // it over would be left with a dangling pointer.
    EXPECT_EQ(TradPhongSpot::getInstance(20, &other), TradPhongSpot::getPointer());
    EXPECT_EQ(TradPhongSpot::getPointer()->lightGeometry, lights);
    EXPECT_EQ(DeferGoochGlobal::getInstance(&other), DeferGoochGlobal::getPointer());
    EXPECT_EQ(DeferGoochGlobal::getPointer()->lightGeometry, lights);
    EXPECT_EQ(TiledGoochSpot::getInstance(20, &other), TiledGoochSpot::getPointer());
    EXPECT_EQ(TiledGoochSpot::getPointer()->lightGeometry, lights);

    // All deferred states share one G-buffer; the Gooch ones one lighting buffer.
    for (ShadingState* state : factory.states)
        if (auto* deferred = dynamic_cast<DeferShader*>(state)) {
            // Comparing each with the same reference state is enough to show that they all share
            // it. States that are not a DeferShader give a null cast and are passed over.
            EXPECT_EQ(deferred->gBuffer, DeferPhongLocal::getPointer()->gBuffer);
            EXPECT_EQ(deferred->sceneNormalTex, DeferPhongLocal::getPointer()->sceneNormalTex);
        }
    EXPECT_EQ(DeferGoochSpot::getPointer()->lightingTex,
              DeferGoochLocal::getPointer()->lightingTex);
    // Sharing ends at the buffers: the Gooch state has an ambient program different from the Phong
    // state's.
    EXPECT_NE(DeferGoochSpot::getPointer()->ambientFragmentProgram,
              DeferPhongSpot::getPointer()->ambientFragmentProgram);
}

// Each transition changes one of the three choices to its value and keeps the other two: the
// target is the table's row of those choices (the factory's state of that row), itself when
// the choice holds already.
TEST_F(StatesTest, EveryTransitionChangesOneChoiceOnly) {
    ShadingStateFactory& factory = theFactory();
    using Transition = ShadingState* (ShadingState::*)();
    // One column of the transition table: the method under test, and a plain function that works
    // out the expected choices without calling the state machine.
    struct Operation {
        const char* name;
        Transition transition;
        // The choices after it, from those before.
        ShadingStateInfo (*choose)(ShadingStateInfo);
    };
    // Each function gets its row by value, changes one field and returns the copy, so the table
    // itself stays as it is. The copy still carries the name of the row it came from.
    const Operation operations[] = {
        {"enableTraditional", &ShadingState::enableTraditional,
         [](ShadingStateInfo s) { return s.method = ShadingMethod::Traditional, s; }},
        {"enableDeferred", &ShadingState::enableDeferred,
         [](ShadingStateInfo s) { return s.method = ShadingMethod::Deferred, s; }},
        {"enableTiled", &ShadingState::enableTiled,
         [](ShadingStateInfo s) { return s.method = ShadingMethod::Tiled, s; }},
        {"enableLocal", &ShadingState::enableLocal,
         [](ShadingStateInfo s) { return s.kind = LightKind::Local, s; }},
        {"enableSpot", &ShadingState::enableSpot,
         [](ShadingStateInfo s) { return s.kind = LightKind::Spot, s; }},
        {"enableGlobal", &ShadingState::enableGlobal,
         [](ShadingStateInfo s) { return s.kind = LightKind::Global, s; }},
        {"enablePhong", &ShadingState::enablePhong,
         [](ShadingStateInfo s) { return s.model = IlluminationModel::Phong, s; }},
        {"enableBlinnPhong", &ShadingState::enableBlinnPhong,
         [](ShadingStateInfo s) { return s.model = IlluminationModel::BlinnPhong, s; }},
        {"enableCookTorrance", &ShadingState::enableCookTorrance,
         [](ShadingStateInfo s) { return s.model = IlluminationModel::CookTorrance, s; }},
        {"enableGooch", &ShadingState::enableGooch,
         [](ShadingStateInfo s) { return s.model = IlluminationModel::Gooch, s; }},
    };
    // The factory's state making the three choices, found by a search of the table's rows.
    auto stateOf = [&](const ShadingStateInfo& choices) -> ShadingState* {
        // The search goes on after a match so that a second row with the same choices is noticed;
        // null comes back when no row has them.
        ShadingState* found = nullptr;
        for (int i = 0; i < numShadingStates; i++) {
            const ShadingStateInfo& row = shadingStateTable[i];
            // The name is left out of the comparison, since after a change it still belongs to the
            // starting row. From TradPhongLocal, enableSpot looks for Traditional, Phong and Spot,
            // which is the row TradPhongSpot.
            if (row.method == choices.method && row.model == choices.model &&
                row.kind == choices.kind) {
                EXPECT_EQ(found, nullptr) << "two rows make the choices of " << row.name;
                // Row i of the table belongs to states[i]; the first test checks that pairing by
                // name.
                found = factory.states[i];
            }
        }
        return found;
    };
    for (int i = 0; i < numShadingStates; i++) {
        const ShadingStateInfo& from = shadingStateTable[i];
        ShadingState* state = factory.states[i];
        int reachingItself = 0;
        for (const Operation& op : operations) {
            ShadingState* expected = stateOf(op.choose(from));
            // Stops the test here, as a transition that also returned null would otherwise count
            // as equal to the expected state.
            ASSERT_NE(expected, nullptr) << from.name << "." << op.name;
            ShadingState* reached = (state->*op.transition)();
            EXPECT_EQ(reached, expected) << from.name << "." << op.name << " reached "
                                         << (reached ? reached->description : "nothing");
            reachingItself += reached == state;
        }
        // Its own method, model and light kind.
        EXPECT_EQ(reachingItself, 3) << from.name;
    }
}

} // namespace
