// Forward, deferred and tiled forward shading of the same scene agree on nearly every pixel
// (the tiled frame with each of the other two), and the light
// sprites drawn after either hide behind objects. Also built, with OTHER_DRIVER defined, into
// the executables whose GL is made to look like another driver's (drivers/), where the states
// such a driver touches are checked: every light kind, with the plain final pass and Gooch's.
#include "LightingFixture.h"
#include "ScopedValue.h"

#include "ShadingStateTable.h"
#include "TradShader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using lightingtest::LightingFixture;
using lightingtest::Scene;
using lightingtest::stateFor;

#ifdef OTHER_DRIVER
const std::vector<IlluminationModel> models = {IlluminationModel::Phong, IlluminationModel::Gooch};
const std::vector<unsigned short> lightCounts = {0, 500};
// Tall enough that the local lights take more than one instance, however their tile rows are
// drawn, and no whole number of tiles high or wide.
constexpr int windowWidth = 260, windowHeight = 300;
#else
constexpr int windowWidth = gltest::kWidth, windowHeight = gltest::kHeight;
const std::vector<IlluminationModel> models(std::begin(illuminationModels),
                                            std::end(illuminationModels));
// At 500 lights each global light adds little to a large sum, where a coarse sum shows.
const std::vector<unsigned short> lightCounts = {0, 24, 100, 500};
#endif

// The states by model and light kind, as stateFor names them.
std::vector<std::string> stateNames() {
    std::vector<std::string> names;
    for (LightKind kind : lightKinds)
        for (IlluminationModel model : models)
            names.push_back(std::string(modelName(model)) + kindName(kind));
    return names;
}

class WindowSceneTest : public LightingFixture {
protected:
    static void SetUpTestSuite() { setUpSceneInWindow(windowWidth, windowHeight); }
};

class ParityTest : public WindowSceneTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ParityTest, ForwardDeferredAndTiledAgree) {
    // The test lights first, then the tornados' own layout for the rest.
    Scene::placeLights(lightingtest::testLights());
    const ShadingMethod methods[] = {ShadingMethod::Traditional, ShadingMethod::Deferred,
                                     ShadingMethod::Tiled};
    const char* const shown[] = {"forward", "deferred", "tiled"};
    // Forward against deferred, and tiled against each of them.
    const std::pair<int, int> pairs[] = {{0, 1}, {2, 0}, {2, 1}};
    for (unsigned short numLights : lightCounts) {
        std::vector<gltest::Rgba> frames[3];
        std::string images[3];
        const std::string name = GetParam() + "-" + std::to_string(numLights);
        for (int m = 0; m < 3; m++) {
            scene->render(stateFor(GetParam(), methods[m]), numLights);
            frames[m] = gltest::readPixels(0, 0, width, height);
            // Kept for looking at, whatever the outcome.
            images[m] = gltest::savePng(name + "-" + shown[m], frames[m], width, height);
        }
        for (const auto& [i, j] : pairs) {
            const lightingtest::FrameDifference d =
                lightingtest::frameDifference(frames[i], frames[j]);
            std::printf("[ parity   ] %s, %d lights, %s/%s: worst %d, mean %.3f, %.2f%% over 10 "
                        "levels\n",
                        GetParam().c_str(), numLights, shown[i], shown[j], d.worst, d.mean,
                        100 * d.over10);
            EXPECT_LE(d.mean, 2.0) << name << ": " << images[i] << " " << images[j];
            EXPECT_LE(d.over10, 0.01) << name << ": " << images[i] << " " << images[j];
            // With few lights nearly every pixel agrees to within rounding.
            if (numLights <= 24) {
                EXPECT_LE(d.over3, 0.01) << name << ": " << images[i] << " " << images[j];
            }
        }
    }
}

// A forward frame drawn after the objects' depth alone is the frame drawn without: where
// surfaces meet at equal depth the later one still wins, and the alpha-tested object still
// shows what lies behind its holes.
TEST_P(ParityTest, ForwardDepthPrepassChangesNoPixel) {
    Scene::placeLights(lightingtest::testLights());
    ShadingState* forward = stateFor(GetParam(), false);
    std::vector<gltest::Rgba> frames[2];
    for (int prepass = 0; prepass < 2; prepass++) {
        const testsupport::ScopedValue<unsigned short> from(TradShader::depthPrepassFromLights,
                                                            prepass ? 0 : USHRT_MAX);
        scene->render(forward, 24);
        frames[prepass] = gltest::readPixels(0, 0, width, height);
    }
    EXPECT_EQ(lightingtest::frameDifference(frames[0], frames[1]).worst, 0)
        << GetParam() << ": " << gltest::savePng(GetParam() + "-prepass", frames[1], width, height);
}

INSTANTIATE_TEST_SUITE_P(ModelsAndKinds, ParityTest, ::testing::ValuesIn(stateNames()),
                         [](const auto& info) { return info.param; });

// The sprites are drawn over the finished frame, depth-tested against the window's depth: a
// deferred frame must leave the objects' depth there as a forward frame does.
using SpriteTest = WindowSceneTest;

TEST_F(SpriteTest, HideBehindObjectsAndShowInFrontOfThem) {
    for (const std::string& name : stateNames())
        for (bool deferred : {false, true}) {
            ShadingState* state = stateFor(name, deferred);
            const std::vector<lightingtest::SpriteOnScreen> sprites = lightingtest::spritesOnScreen(
                *scene, state, lightingtest::spritesBehindAndBeforeABox);
            EXPECT_LE(sprites[0].brightening, 2)
                << state->description << ": the sprite behind the box";
            EXPECT_GE(sprites[1].brightening, 60)
                << state->description << ": the sprite in front of it";
        }
}

} // namespace
