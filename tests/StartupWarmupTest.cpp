// The start-up warm-up: each of the first frames draws one state not drawn yet in a small
// square, and the frame itself must come out as it would without.
#include "LightingFixture.h"

#include "Demonstration.h"
#include "FrameInspector.h"
#include "StartupWarmup.h"
#include "TradShader.h"

#include "SelfTransitionState.h"

#include <string>
#include <vector>

namespace {

using lightingtest::LightingFixture;
using testsupport::advanceFakeClock;

// A state that draws nothing and writes down when it is activated, with the scissor box and
// the light count then in force.
class RecordingState final : public SelfTransitionState {
public:
    struct Activation {
        const RecordingState* state;
        bool scissored;
        GLint box[4];
        unsigned short numLights;
    };

    RecordingState(std::string name, std::vector<Activation>& log)
        : SelfTransitionState(std::move(name)), log(log) {}

    void activate() override {
        Activation a{this, glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, {}, numLights};
        glGetIntegerv(GL_SCISSOR_BOX, a.box);
        log.push_back(a);
    }
    void deactivate() override {}
    void enableTexColor(GLuint) override {}
    void disableTexColor() override {}
    void enableAlphaReject(float) override {}
    void disableAlphaReject() override {}
    void setNumLights(unsigned short count) override { numLights = count; }

private:
    std::vector<Activation>& log;
    unsigned short numLights = 0;
};

class StartupWarmupTest : public LightingFixture {
protected:
    // The program's frame on the test scene: the lights' passes around the objects.
    static void drawFrame() {
        scene->setView();
        lights->activate();
        const std::vector<Geometry*>& objects = scene->objects;
        Demonstration::drawObjects(lights->shadingState, objects.data(), int(objects.size()) - 1,
                                   &objects.back(), 1);
        lights->deactivate();
    }

    static std::vector<float> lightPositions() {
        return gltest::bufferContents<float>(*lights->lightGeometry->posBufferPtr,
                                             size_t(lights->maxLights) * 4);
    }
};

// With recording states in the factory: each state is drawn, alone in a scissored square, one
// a frame, at no lights and either side of the forward depth pre-pass's threshold (at its
// default); the state in force and its light count are back after each; the lights end where
// frames without the warm-up leave them.
TEST_F(StartupWarmupTest, DrawsEachStateAtEachLightCountAndPutsTheStateInForceBack) {
    std::vector<RecordingState::Activation> log;
    std::vector<RecordingState> recorders;
    recorders.reserve(numShadingStates);
    for (int i = 0; i < numShadingStates; i++)
        recorders.emplace_back(shadingStateTable[i].name, log);
    RecordingState inForce("in force", log);
    ShadingState* saved[numShadingStates];
    for (int i = 0; i < numShadingStates; i++) {
        saved[i] = lights->shadingStateFactory->states[i];
        lights->shadingStateFactory->states[i] = &recorders[i];
    }
    ShadingState* const savedInForce = lights->shadingState;
    lights->shadingState = &inForce;
    const unsigned short numLights = lights->numLights;
    const unsigned short prepass = TradShader::depthPrepassFromLights;
    ASSERT_EQ(prepass, 16) << "the default";
    const std::vector<unsigned short> counts = {0, static_cast<unsigned short>(prepass - 1),
                                                prepass};

    // The lights' starting point, to run the same frames again without the warm-up.
    const std::vector<float> start = lightPositions();
    const double startLastTime = lights->lastTime;
    const float startStepSum = lights->scaledStepSum;
    const double startClock = testsupport::fakeNow;
    auto frames = [&](bool warmUp) {
        StartupWarmup warmup;
        for (int frame = 0; frame < numShadingStates + 3; frame++) {
            advanceFakeClock(1.0 / 60);
            const bool drew = warmUp && warmup.drawNextState(lights, drawFrame);
            EXPECT_EQ(drew, warmUp && frame < numShadingStates) << "frame " << frame;
            EXPECT_EQ(lights->shadingState, &inForce) << "frame " << frame;
            EXPECT_EQ(lights->numLights, numLights) << "frame " << frame;
            EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "frame " << frame;
            drawFrame();
        }
        return lightPositions();
    };
    const std::vector<float> warmedUp = frames(true);

    for (int i = 0; i < numShadingStates; i++) {
        std::vector<unsigned short> drawn;
        for (const auto& a : log)
            if (a.state == &recorders[i]) {
                drawn.push_back(a.numLights);
                EXPECT_TRUE(a.scissored) << recorders[i].description;
                EXPECT_EQ(a.box[0], 0);
                EXPECT_EQ(a.box[1], 0);
                EXPECT_EQ(a.box[2], StartupWarmup::squareSide);
                EXPECT_EQ(a.box[3], StartupWarmup::squareSide);
            }
        EXPECT_EQ(drawn, counts) << recorders[i].description;
    }
    // One state a frame, each followed by the frame's own state at its own light count.
    const size_t perFrame = counts.size() + 1;
    ASSERT_EQ(log.size(), perFrame * numShadingStates + 3);
    for (int frame = 0; frame < numShadingStates; frame++) {
        for (size_t k = 0; k < counts.size(); k++)
            EXPECT_EQ(log[perFrame * frame + k].state, &recorders[size_t(frame)])
                << "frame " << frame;
        const auto& own = log[perFrame * frame + counts.size()];
        EXPECT_EQ(own.state, &inForce) << "frame " << frame;
        EXPECT_FALSE(own.scissored) << "frame " << frame;
        EXPECT_EQ(own.numLights, numLights) << "frame " << frame;
    }

    // The same frames without the warm-up, from the same start.
    glBindBuffer(GL_ARRAY_BUFFER, *lights->lightGeometry->posBufferPtr);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(start.size() * sizeof(float)), start.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    lights->lastTime = startLastTime;
    lights->scaledStepSum = startStepSum;
    testsupport::fakeNow = startClock;
    Timer::getInstance()->updateTime();
    const std::vector<float> plain = frames(false);
    EXPECT_NE(warmedUp, start) << "the lights must move";
    EXPECT_EQ(warmedUp, plain) << "the lights must move once a frame";

    for (int i = 0; i < numShadingStates; i++)
        lights->shadingStateFactory->states[i] = saved[i];
    lights->shadingState = savedInForce;
}

// With the real states and an inspector: after each state's warm-up the window holds nothing of
// it, the inspector's modes are as they were, and the frame drawn next is, pixel for pixel, the
// frame drawn without it.
TEST_F(StartupWarmupTest, LeavesNoTraceInTheFrame) {
    lights->numLights = 24;
    lightingtest::Scene::placeLights(lightingtest::testLights());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    auto frame = [] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawFrame();
        return gltest::readPixels(0, 0, width, height);
    };
    auto same = [](const std::vector<gltest::Rgba>& a, const std::vector<gltest::Rgba>& b) {
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); i++)
            differing += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
        return differing;
    };
    const std::vector<gltest::Rgba> without = frame();
    const std::vector<gltest::Rgba> cleared(without.size(), gltest::Rgba{0, 0, 0, 255});
    FrameInspector inspector(lights, drawFrame, [](ObjectPass* pass) {
        const std::vector<Geometry*>& objects = scene->objects;
        Demonstration::drawObjects(pass, objects.data(), int(objects.size()) - 1, &objects.back(),
                                   1);
    });
    inspector.chooseView(FrameInspector::View::Normal); // which a forward state does not show
    StartupWarmup warmup;
    for (int i = 0; i < numShadingStates; i++) {
        const std::string name = shadingStateTable[i].name;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ASSERT_TRUE(warmup.drawNextState(lights, drawFrame, &inspector)) << name;
        EXPECT_EQ(inspector.chosenView(), FrameInspector::View::Normal) << name;
        EXPECT_FALSE(inspector.split() || inspector.passTimesShown()) << name;
        EXPECT_EQ(lights->numLights, 24) << name;
        EXPECT_EQ(same(gltest::readPixels(0, 0, width, height), cleared), 0u) << name;
        const int side = StartupWarmup::squareSide;
        std::vector<float> depth(size_t(side * side), 0.0f);
        glReadPixels(0, 0, side, side, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        EXPECT_EQ(depth, std::vector<float>(depth.size(), 1.0f)) << name;
        EXPECT_EQ(lights->shadingState, TradPhongLocal::getPointer()) << name;
        const std::vector<gltest::Rgba> with = frame();
        EXPECT_EQ(same(with, without), 0u)
            << name << ": " << gltest::savePng("warmup-" + name, with, width, height);
    }
    EXPECT_FALSE(warmup.drawNextState(lights, drawFrame));
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
}

} // namespace
