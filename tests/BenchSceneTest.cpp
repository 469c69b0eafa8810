#include "BenchScene.h"

#include "BenchOptions.h"
#include "Demonstration.h"
#include "FrameInspector.h"
#include "GlTestEnvironment.h"
#include "Window.h"

#include <cmath>

namespace {

using gltest::kHeight;
using gltest::kWidth;

// The whole scene once per process (the Demonstration and its states are singletons), drawn
// in the test window.
class BenchSceneTest : public gltest::GlTest {
protected:
    static bench::BenchScene* scene;

    void SetUp() override {
        GlTest::SetUp();
        if (!scene) {
            reshapeWindow(kWidth, kHeight); // the window size the G-buffer takes
            scene = new bench::BenchScene(0);
        }
        scene->resetView(0); // the fixture reset the matrices
    }
};

bench::BenchScene* BenchSceneTest::scene = nullptr;

TEST_F(BenchSceneTest, StateNamesReachTheStatesTheFactoryMade) {
    ShadingState* const* made = scene->demonstration()->lightTornados->shadingStateFactory->states;
    for (int i = 0; i < numShadingStates; i++) {
        const char* name = shadingStateTable[i].name;
        EXPECT_EQ(scene->selectState(name), made[i]) << name;
        EXPECT_EQ(scene->demonstration()->lightTornados->shadingState, made[i]);
    }
    EXPECT_EQ(scene->selectState("DeferPhong"), nullptr);
}

// Each view --inspect names is the view the frames show, in the states whose method has it.
TEST_F(BenchSceneTest, InspectedViewsAreTheNamedOnes) {
    using View = FrameInspector::View;
    const struct {
        const char* name;
        View view;
        const char* state;
    } cases[] = {{"scene-colour", View::SceneColor, "DeferPhongLocal"},
                 {"position", View::Position, "DeferPhongLocal"},
                 {"normal", View::Normal, "DeferPhongLocal"},
                 {"lighting", View::Lighting, "DeferGoochSpot"},
                 {"light-count", View::LightCount, "TradPhongLocal"},
                 {"light-lists", View::LightLists, "TiledPhongSpot"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(bench::inspection(c.name)) << c.name;
        scene->inspect(c.name);
        ASSERT_NE(scene->selectState(c.state), nullptr);
        EXPECT_EQ(scene->frameInspector()->view(), c.view) << c.name;
    }
    // A method without the view shows the final image.
    ASSERT_NE(scene->selectState("DeferPhongLocal"), nullptr);
    EXPECT_EQ(scene->frameInspector()->view(), View::Final);
    scene->inspect("off");
}

// Timing the passes (queries, or glFinish after each) must not change the picture. The
// untimed frames come right after timed ones, so an observer left in place would time them too.
TEST_F(BenchSceneTest, TimingThePassesLeavesThePictureAlone) {
    for (const char* state : {"DeferPhongLocal", "TradPhongLocal", "DeferGoochSpot"}) {
        ASSERT_NE(scene->selectState(state), nullptr);
        scene->setLights(150);
        scene->drawReferenceFrame();
        const bench::Image expected = scene->readWindow();
        const bench::FrameTimes times = scene->drawFrame();
        const bench::Image actual = scene->readWindow();
        ASSERT_EQ(actual.rgba.size(), size_t(kWidth) * kHeight * 4);
        EXPECT_GT(times.frameMs, 0);
        if (actual.rgba != expected.rgba) {
            ADD_FAILURE() << state << ": the timed frame differs from Demonstration::draw";
            bench::writePng(std::string(SHADING_TEST_OUTPUT_DIR) + "/bench-" + state +
                                "-expected.png",
                            expected);
            bench::writePng(
                std::string(SHADING_TEST_OUTPUT_DIR) + "/bench-" + state + "-actual.png", actual);
        }
    }
}

TEST_F(BenchSceneTest, TimesEveryPassWhereTheGlCan) {
    // The passes each method's frame has at 100 lights: the five of every frame, the forward
    // states' depth pre-pass, the tiled states' tile depths and light assignment.
    const struct {
        const char* state;
        int passes;
    } cases[] = {{"DeferPhongLocal", 5}, {"TradPhongLocal", 6}, {"TiledPhongLocal", 8}};
    for (const auto& c : cases) {
        scene->selectState(c.state);
        scene->setLights(100);
        const bench::FrameTimes times = scene->drawFrame();
        EXPECT_GT(times.frameMs, 0);
        // The drawing thread works for part of the frame at most.
        EXPECT_GT(times.cpuMs, 0);
        EXPECT_LE(times.cpuMs, times.frameMs + 1);
        // Where the GL times passes, each of the frame's is measured and together they took
        // some time, and the passes the frame lacks are not; elsewhere none is.
        double passesMs = 0;
        for (int pass = 0; pass < numFramePasses; pass++)
            if (scene->timesPasses() && pass < c.passes) {
                EXPECT_TRUE(std::isfinite(times.passMs[pass]))
                    << c.state << " " << bench::passName(pass);
                EXPECT_GE(times.passMs[pass], 0) << c.state << " " << bench::passName(pass);
                passesMs += times.passMs[pass];
            } else {
                EXPECT_TRUE(std::isnan(times.passMs[pass]))
                    << c.state << " " << bench::passName(pass);
            }
        if (scene->timesPasses()) {
            EXPECT_GT(passesMs, 0) << c.state;
        }
    }
}

TEST_F(BenchSceneTest, LightsStayPutUntilTheAnimationTimeMovesOn) {
    scene->selectState("TradPhongSpot");
    scene->setLights(20); // every light moves, in use or not
    EXPECT_TRUE(scene->lightsStayPut());
    const std::vector<float> before = bench::lightPositions(scene->demonstration());
    scene->advanceLightsTo(scene->demonstration()->timer->time + 0.5);
    EXPECT_NE(bench::lightPositions(scene->demonstration()), before);
    EXPECT_TRUE(scene->lightsStayPut());
}

TEST_F(BenchSceneTest, GBufferImagesShowPositionsAndUnitNormals) {
    scene->selectState("DeferBlinnPhongGlobal");
    scene->setLights(10);
    scene->drawFrame();
    const std::vector<bench::Image> images = scene->readGBuffer();
    ASSERT_EQ(images.size(), 3u);
    size_t covered = 0;
    std::vector<bool> shades(256 * 3);
    for (size_t i = 0; i < size_t(kWidth) * kHeight; i++) {
        const unsigned char* n = &images[2].rgba[i * 4];
        if (n[0] == 0 && n[1] == 0 && n[2] == 0)
            continue;
        covered++;
        double length = 0;
        for (int c = 0; c < 3; c++)
            length += std::pow(n[c] / 255.0 * 2 - 1, 2);
        EXPECT_NEAR(std::sqrt(length), 1.0, 0.03) << "pixel " << i;
        for (int c = 0; c < 3; c++)
            shades[c * 256 + images[1].rgba[i * 4 + c]] = true;
        ASSERT_EQ(images[0].rgba[i * 4 + 3], 255);
    }
    // The sky surrounds the scene: every pixel shows an object.
    EXPECT_EQ(covered, size_t(kWidth) * kHeight);
    // Positions spread over the colour range on every axis.
    for (int c = 0; c < 3; c++) {
        EXPECT_TRUE(shades[c * 256]) << "axis " << c;
        EXPECT_TRUE(shades[c * 256 + 255]) << "axis " << c;
    }
}

} // namespace
