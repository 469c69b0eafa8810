// Deferred frames after the window was reshaped, smaller and larger than at first, in a process
// of its own: the off-screen targets follow the window in place, deferred frames agree with
// forward ones, and the last pass hands the window its depth, so that the light sprites are
// hidden by the objects drawn at their pixels.
#include "LightingFixture.h"

#include "DeferPhongLocal.h"
#include "ShadingStateTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using lightingtest::LightingFixture;
using lightingtest::Scene;

// The name becomes part of the test's name and of the saved images' names, so it must be unique
// and made of letters, digits or underscores.
struct WindowSize {
    const char* name;
    int width, height;
};

class ReshapeTest : public LightingFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    void TearDown() override {
        // The window outlives a test, so the first size is put back before the base class cleans
        // up; otherwise the next test would start at this one's size.
        resize(gltest::kWidth, gltest::kHeight);
        LightingFixture::TearDown();
    }

    // The test window and the program's idea of it, as the reshape callback leaves them.
    static void resize(int windowWidth, int windowHeight) {
        resizeTestWindow(windowWidth, windowHeight);
        reshapeWindow(windowWidth, windowHeight);
    }
};

TEST_P(ReshapeTest, TargetsFollowTheWindowInPlace) {
    const WindowSize size = GetParam();
    DeferPhongLocal* state = DeferPhongLocal::getPointer();
    Fbo* targets[] = {state->gBuffer, state->lightingFbo, state->tileDepthFbo};
    // Taken before the reshape, so that the comparison below can tell a texture resized in place
    // from a newly made one.
    GLuint names[3];
    for (int i = 0; i < 3; i++)
        names[i] = targets[i]->getTex(0);
    const GLuint framebuffer = state->gBuffer->framebuffer;
    const GLuint depth = state->gBuffer->depthTexture;

    resize(size.width, size.height);
    // A whole frame runs before the checks, so they hold whether a target changes size on the
    // reshape or during the passes.
    scene->render(state, 1);
    EXPECT_EQ(state->gBuffer->width, size.width);
    EXPECT_EQ(state->gBuffer->height, size.height);
    EXPECT_EQ(state->lightingFbo->width, size.width);
    EXPECT_EQ(state->lightingFbo->height, size.height);
    // Rounded up, so that a tile only partly inside the window still has its texel: with 16-pixel
    // tiles a width of 200 would give (200 + 15) / 16 = 13, not 12.
    EXPECT_EQ(state->tileDepthFbo->width,
              (size.width + DeferShader::tileSize - 1) / DeferShader::tileSize);
    EXPECT_EQ(state->tileDepthFbo->height,
              (size.height + DeferShader::tileSize - 1) / DeferShader::tileSize);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(targets[i]->getTex(0), names[i]) << "target " << i << " keeps its texture";
    EXPECT_EQ(state->gBuffer->framebuffer, framebuffer);
    EXPECT_EQ(state->gBuffer->depthTexture, depth);
}

TEST_P(ReshapeTest, ForwardAndDeferredFramesAgree) {
    const WindowSize size = GetParam();
    resize(size.width, size.height);
    Scene::placeLights(lightingtest::testLights());
    // A count of 24 takes the whole of testLights, ten listed lights and a ring of fourteen; 0
    // compares the frames without them.
    for (LightKind kind : lightKinds)
        for (unsigned short numLights : {0, 24}) {
            const std::string name = std::string("Phong") + kindName(kind);
            scene->render(lightingtest::stateFor(name, false), numLights);
            // Read back before the next render, which clears the same window.
            const std::vector<gltest::Rgba> forward =
                gltest::readPixels(0, 0, size.width, size.height);
            scene->render(lightingtest::stateFor(name, true), numLights);
            const std::vector<gltest::Rgba> deferred =
                gltest::readPixels(0, 0, size.width, size.height);
            const lightingtest::FrameDifference d =
                lightingtest::frameDifference(forward, deferred);
            const std::string images = gltest::savePng(name + "-" + size.name + "-forward", forward,
                                                       size.width, size.height) +
                                       " " +
                                       gltest::savePng(name + "-" + size.name + "-deferred",
                                                       deferred, size.width, size.height);
            EXPECT_LE(d.mean, 2.0) << name << " at " << numLights << " lights: " << images;
            EXPECT_LE(d.over10, 0.01) << name << " at " << numLights << " lights: " << images;
        }
}

TEST_P(ReshapeTest, SpritesAreHiddenByTheObjectsDrawnAtTheirPixels) {
    const WindowSize size = GetParam();
    resize(size.width, size.height);
    DeferPhongLocal* state = DeferPhongLocal::getPointer();
    // Low over the ground, among the boxes and behind them.
    std::vector<lightingtest::LightPlacement> lights;
    // Twelve lights at height 3. The one at (-20, 3, -10) lies inside the box centred at (-20, 8,
    // -10), so it has to be hidden.
    for (float x : {-40.0f, -20.0f, 0.0f, 20.0f})
        for (float z : {-30.0f, -10.0f, 10.0f})
            lights.push_back({x, 3, z});

    // A sprite is hidden exactly where the object drawn at its pixel lies in front of it.
    const std::vector<lightingtest::SpriteOnScreen> sprites =
        lightingtest::spritesOnScreen(*LightingFixture::scene, state, lights);
    const Fbo* gBuffer = state->gBuffer;
    // A wrong size ends the test here, because glGetTexImage below writes the whole texture and a
    // larger one would overrun the vector.
    ASSERT_EQ(gBuffer->width, size.width);
    ASSERT_EQ(gBuffer->height, size.height);
    // The G-buffer's depths, bottom row first; the name hides the fixture's scene from here on.
    std::vector<float> scene(size_t(size.width) * size.height);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, gBuffer->depthTexture);
    glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_DEPTH_COMPONENT, GL_FLOAT, scene.data());
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    auto sceneDepth = [&](int x, int y) { return scene[size_t(y) * size.width + x]; };
    size_t hidden = 0;
    for (size_t i = 0; i < sprites.size(); i++) {
        // Smaller depth is nearer. Equal depths count as in front, in line with the GL_LEQUAL that
        // Scene::render sets.
        const bool behind = sceneDepth(sprites[i].x, sprites[i].y) < sprites[i].depth;
        hidden += behind;
        if (behind)
            EXPECT_LE(sprites[i].brightening, 2) << "light " << i << " is behind an object";
        else
            EXPECT_GE(sprites[i].brightening, 60) << "light " << i << " is in front";
    }
    // Both outcomes must occur, or one of the two branches above would go untested.
    EXPECT_GT(hidden, 0u) << "some of the lights are behind the boxes";
    EXPECT_LT(hidden, sprites.size()) << "some of the lights are in front of them";

    // The window's depth is the G-buffer's, pixel for pixel.
    std::vector<float> window(size_t(size.width) * size.height);
    glReadPixels(0, 0, size.width, size.height, GL_DEPTH_COMPONENT, GL_FLOAT, window.data());
    size_t covered = 0, wrong = 0;
    for (int y = 0; y < size.height; y++)
        for (int x = 0; x < size.width; x++) {
            // Depth is cleared to 1, so anything less was drawn by an object. The tolerance below
            // forgives conversion rounding: one step of a 24-bit depth is about 6e-8.
            covered += sceneDepth(x, y) < 1.0f;
            wrong += std::abs(window[size_t(y) * size.width + x] - sceneDepth(x, y)) > 1e-6f;
        }
    // Without this, two buffers holding only the cleared depth would also agree. At 200 by 120,
    // more than 8000 of the 24000 pixels must be covered.
    EXPECT_GT(covered, window.size() / 3) << "objects cover much of the view";
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(SmallerAndLarger, ReshapeTest,
                         ::testing::Values(WindowSize{"Smaller", 200, 120},
                                           WindowSize{"Larger", 320, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
