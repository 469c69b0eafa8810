// Deferred frames after the window was reshaped, in a process of its own: the G-buffer keeps
// the size it was made with, and the last pass hands the window its colour and depth pixel for
// pixel, so that the light sprites are hidden by the objects drawn at their pixels.
#include "LightingFixture.h"

#include "DeferPhongLocal.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using lightingtest::LightingFixture;

struct WindowSize {
    const char* name;
    int width, height;
};

class ReshapeTest : public LightingFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    void TearDown() override {
        resize(gltest::kWidth, gltest::kHeight);
        LightingFixture::TearDown();
    }

    // The test window and the program's idea of it, as the reshape callback leaves them.
    static void resize(int windowWidth, int windowHeight) {
        resizeTestWindow(windowWidth, windowHeight);
        reshapeWindow(windowWidth, windowHeight);
    }
};

TEST_P(ReshapeTest, SpritesAreHiddenByTheObjectsDrawnAtTheirPixels) {
    const WindowSize size = GetParam();
    resize(size.width, size.height);
    DeferPhongLocal* state = DeferPhongLocal::getPointer();
    const Fbo* gBuffer = state->gBuffer;
    ASSERT_EQ(gBuffer->width, gltest::kWidth) << "the G-buffer keeps its first size";
    // Low over the ground, among the boxes and behind them.
    std::vector<lightingtest::LightPlacement> lights;
    for (float x : {-40.0f, -20.0f, 0.0f, 20.0f})
        for (float z : {-30.0f, -10.0f, 10.0f})
            lights.push_back({x, 3, z});

    // The objects' depth as the G-buffer holds it.
    std::vector<float> scene(size_t(gBuffer->width) * gBuffer->height);
    auto sceneDepth = [&](int x, int y) {
        return x < gBuffer->width && y < gBuffer->height ? scene[size_t(y) * gBuffer->width + x]
                                                         : 1.0f;
    };

    // A sprite is hidden exactly where the object whose colour the window shows at its pixel
    // lies in front of it. The scene was drawn into the G-buffer's viewport and the sprites into
    // the window's, so which of these lights are hidden depends on the size: in the smaller
    // window the G-buffer's pixels under the sprites show nearer ground, in the larger one
    // farther ground and sky.
    const std::vector<lightingtest::SpriteOnScreen> sprites =
        lightingtest::spritesOnScreen(*LightingFixture::scene, state, lights);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, gBuffer->depthTexture);
    glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_DEPTH_COMPONENT, GL_FLOAT, scene.data());
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    for (size_t i = 0; i < sprites.size(); i++) {
        const bool behind = sceneDepth(sprites[i].x, sprites[i].y) < sprites[i].depth;
        if (behind)
            EXPECT_LE(sprites[i].brightening, 2) << "light " << i << " is behind an object";
        else
            EXPECT_GE(sprites[i].brightening, 60) << "light " << i << " is in front";
    }

    // The window's depth is the G-buffer's where both have pixels, and the cleared depth
    // beyond the G-buffer.
    std::vector<float> window(size_t(size.width) * size.height);
    glReadPixels(0, 0, size.width, size.height, GL_DEPTH_COMPONENT, GL_FLOAT, window.data());
    size_t covered = 0, wrong = 0;
    for (int y = 0; y < size.height; y++)
        for (int x = 0; x < size.width; x++) {
            covered += sceneDepth(x, y) < 1.0f;
            wrong += std::abs(window[size_t(y) * size.width + x] - sceneDepth(x, y)) > 1e-6f;
        }
    EXPECT_GT(covered, window.size() / 3) << "objects cover much of the view";
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(SmallerAndLarger, ReshapeTest,
                         ::testing::Values(WindowSize{"Smaller", 200, 120},
                                           WindowSize{"Larger", 320, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
