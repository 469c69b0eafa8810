// The lights and the forward and deferred passes, drawn for real on a small scene.
#include "LightingFixture.h"

#include "DeferGoochLocal.h"
#include "DeferPhongLocal.h"
#include "ShaderProgFactory.h"
#include "TradCookTorranceSpot.h"

#include "ScopedValue.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using lightingtest::LightingFixture;
using lightingtest::OneLight;
using lightingtest::OneLightTest;
using lightingtest::Scene;
using lightingtest::stateFor;

// The layout and the animation themselves are the light tornados' tests; here, what the
// scene's tornados start with.
TEST_F(LightingFixture, TheScenesTornadosStartWithItsLightsInTheFirstState) {
    EXPECT_EQ(LightTornados::getInstance(10, 1, 1, 1), lights) << "one set of tornados";
    EXPECT_EQ(lights->maxLights, sceneLights.maxLights);
    EXPECT_EQ(lights->numLights, sceneLights.startLights);
    EXPECT_EQ(lights->shadingState, TradPhongLocal::getPointer());
}

TEST_F(LightingFixture, ForwardLightsReachTheFragmentProgramInEyeSpace) {
    Scene::placeLights(lightingtest::testLights());
    TradPhongLocal* state = TradPhongLocal::getPointer();
    scene->render(state, 24);
    GLfloat view[16];
    scene->setView();
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    const std::vector<float> world =
        gltest::bufferContents<float>(*lights->lightGeometry->posBufferPtr, 24 * 4);
    const std::vector<float> eye =
        gltest::bufferContents<float>(*state->lightsFeedback->posBufferPtr, 24 * 4);
    for (int i = 0; i < 24; i++)
        for (int row = 0; row < 4; row++) {
            float expected = 0;
            for (int k = 0; k < 4; k++)
                expected += view[k * 4 + row] * world[i * 4 + k];
            EXPECT_NEAR(eye[i * 4 + row], expected, 1e-3) << "light " << i << " row " << row;
        }
}

// The forward programs read each light's colour from what the light pass captured: the colour
// of the light's index (as the deferred geometry programs give it), beside its own position
// and, for spot lights, its own direction.
// The buffer behind a texture buffer.
GLuint bufferBehind(GLuint texture) {
    GLint buffer = 0;
    glBindTexture(GL_TEXTURE_BUFFER, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_BUFFER, 0, GL_TEXTURE_BUFFER_DATA_STORE_BINDING, &buffer);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    return GLuint(buffer);
}

// The colours, which depend on a light's index alone, are in place for every light from the
// start; each frame captures the positions (and a spot's directions) only.
TEST_F(LightingFixture, ForwardLightColoursFollowTheLightsIndexFromTheStart) {
    Scene::placeLights(lightingtest::testLights());
    const std::vector<float> sceneDirections =
        gltest::bufferContents<float>(*lights->lightGeometry->texCoordsBufferPtr, 24 * 4);
    for (TradShader* state : {static_cast<TradShader*>(TradPhongLocal::getPointer()),
                              static_cast<TradShader*>(TradCookTorranceSpot::getPointer())}) {
        const bool spot = state == TradCookTorranceSpot::getPointer();
        EXPECT_EQ(state->lightsFeedback->numAttributes, spot ? 2 : 1) << state->description;
        const std::vector<float> colours = gltest::bufferContents<float>(
            bufferBehind(state->lightColorTexture), sceneLights.maxLights * 4);
        scene->render(state, 24);
        for (int i = 0; i < sceneLights.maxLights; i++) {
            // A golden-ratio walk around the hue circle, saturation 0.85.
            const double hue = std::fmod(0.08 + 0.6180339887 * i, 1.0);
            for (int c = 0; c < 3; c++) {
                const double offset = (c == 0 ? 0.0 : c == 1 ? 4.0 : 2.0);
                const double rgb =
                    std::clamp(std::fabs(std::fmod(hue * 6.0 + offset, 6.0) - 3.0) - 1.0, 0.0, 1.0);
                // The GL works the hue out in single floats: at hundreds of lights the index
                // times the golden ratio keeps fewer of its fraction's bits.
                EXPECT_NEAR(colours[i * 4 + c], 0.15 + 0.85 * rgb, 2e-4)
                    << state->description << " light " << i << " channel " << c;
            }
            EXPECT_EQ(colours[i * 4 + 3], 1.0f) << state->description << " light " << i;
        }
    }
    // The spot state's directions follow each light's position in one buffer, which both
    // texture buffers read: each is the scene direction's rotation into eye space, unit length,
    // with the light's fourth value.
    TradShader* spot = TradCookTorranceSpot::getPointer();
    EXPECT_EQ(bufferBehind(spot->lightPosTexture), *spot->lightsFeedback->posBufferPtr);
    EXPECT_EQ(bufferBehind(spot->spotDirTexture), *spot->lightsFeedback->posBufferPtr);
    const std::vector<float> eyeDirections =
        gltest::bufferContents<float>(*spot->lightsFeedback->texCoordsBufferPtr, 24 * 8);
    for (int i = 0; i < 24; i++) {
        const float* d = &eyeDirections[i * 8 + 4];
        EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f, 1e-4) << "light " << i;
        EXPECT_EQ(d[3], sceneDirections[i * 4 + 3]) << "light " << i;
    }
}

// A quad over the viewport with three columns of alpha 0.51, 0.52 and 0.53.
TEST_F(LightingFixture, ForwardAlphaTestRejectsBelowTheThreshold) {
    const float texels[3 * 4] = {1, 1, 1, 0.51f, 1, 1, 1, 0.52f, 1, 1, 1, 0.53f};
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, 1, 0, GL_RGBA, GL_FLOAT, texels);
    glBindTexture(GL_TEXTURE_2D, 0);

    TradPhongLocal* state = TradPhongLocal::getPointer();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    state->setNumLights(0);
    state->activate();
    state->enableAlphaReject(0.52f);
    state->enableTexColor(texture);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    state->disableAlphaReject();
    state->deactivate();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    auto drawn = [](int column) {
        const gltest::Rgba p = gltest::readPixel(gltest::kWidth * (2 * column + 1) / 6, 70);
        return p.r + p.g + p.b > 0;
    };
    EXPECT_FALSE(drawn(0)) << "alpha 0.51 must be rejected";
    EXPECT_TRUE(drawn(1)) << "alpha 0.52 must pass";
    EXPECT_TRUE(drawn(2)) << "alpha 0.53 must pass";
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    glDeleteTextures(1, &texture);
}

TEST_F(LightingFixture, DeferredFrameKeepsTheClearColourAndRestoresItsState) {
    DeferPhongLocal* state = DeferPhongLocal::getPointer();
    glViewport(0, 0, gltest::kWidth, gltest::kHeight);
    scene->render(state, 0);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], gltest::kWidth);
    EXPECT_EQ(viewport[3], gltest::kHeight);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLint pipeline = -1, program = -1;
    glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(pipeline, 0) << "no profile may stay enabled";
    EXPECT_EQ(program, 0);

    // The top-left corner looks past the ground: nothing was drawn there.
    for (GLuint texture : {state->sceneColorTex, state->scenePosTex, state->sceneNormalTex}) {
        std::vector<float> texels(size_t(gltest::kWidth) * gltest::kHeight * 4);
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
        glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, GL_FLOAT, texels.data());
        const float* corner = &texels[((gltest::kHeight - 1) * gltest::kWidth) * 4];
        EXPECT_EQ(corner[0], 0.0f);
        EXPECT_EQ(corner[1], 0.0f);
        EXPECT_EQ(corner[2], 0.0f);
        EXPECT_EQ(corner[3], 1.0f);
    }
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
}

// The light sprites are drawn after the lighting phase and depth-tested: a deferred frame must
// leave the objects' depth in the window, as a forward frame does.
TEST_F(LightingFixture, DeferredFrameLeavesTheScenesDepthInTheWindow) {
    auto windowDepth = [] {
        std::vector<float> depth(size_t(gltest::kWidth) * gltest::kHeight);
        glReadPixels(0, 0, gltest::kWidth, gltest::kHeight, GL_DEPTH_COMPONENT, GL_FLOAT,
                     depth.data());
        return depth;
    };
    scene->render(TradPhongLocal::getPointer(), 5);
    const std::vector<float> forward = windowDepth();
    for (ShadingState* state : {static_cast<ShadingState*>(DeferPhongLocal::getPointer()),
                                static_cast<ShadingState*>(DeferGoochLocal::getPointer())}) {
        scene->render(state, 5);
        const std::vector<float> deferred = windowDepth();
        size_t covered = 0, differing = 0;
        for (size_t i = 0; i < forward.size(); i++) {
            covered += forward[i] < 1.0f;
            differing += std::fabs(forward[i] - deferred[i]) > 1e-5f;
        }
        EXPECT_GT(covered, forward.size() / 2) << "the objects fill most of the view";
        EXPECT_EQ(differing, 0u) << state->description;
    }
}

TEST_F(LightingFixture, ZeroLightsStillDrawTheObjects) {
    for (ShadingState* state : {static_cast<ShadingState*>(TradPhongLocal::getPointer()),
                                static_cast<ShadingState*>(DeferPhongLocal::getPointer()),
                                static_cast<ShadingState*>(DeferGoochLocal::getPointer())}) {
        scene->render(state, 0);
        const gltest::Rgba ground = gltest::readPixel(gltest::kWidth / 2, 20);
        EXPECT_GT(ground.r + ground.g + ground.b, 30) << state->description;
    }
}

// The samples that pass the depth test in a whole forward frame: the depth pre-pass adds its
// own, the objects' depth drawn once more.
GLuint samplesPassed(const Scene& scene, ShadingState* state, unsigned short numLights) {
    GLuint query = 0, samples = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    scene.render(state, numLights);
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    return samples;
}

// With the program's own threshold, forward frames draw the depth pre-pass from 16 lights on,
// not below: as the GL counts the frame's samples, each light count's frame is the one drawn
// with the pre-pass forced off below the threshold and forced on from it.
TEST_F(LightingFixture, ForwardFramesDrawTheDepthPrepassFromSixteenLightsOn) {
    Scene::placeLights(lightingtest::testLights());
    for (ShadingState* state : {static_cast<ShadingState*>(TradPhongLocal::getPointer()),
                                static_cast<ShadingState*>(TradCookTorranceSpot::getPointer())})
        for (unsigned short numLights : {14, 15, 16, 17}) {
            SCOPED_TRACE(state->description + ", " + std::to_string(numLights) + " lights");
            const GLuint drawn = samplesPassed(*scene, state, numLights);
            GLuint without, with;
            {
                const testsupport::ScopedValue<unsigned short> never(
                    TradShader::depthPrepassFromLights, USHRT_MAX);
                without = samplesPassed(*scene, state, numLights);
            }
            {
                const testsupport::ScopedValue<unsigned short> always(
                    TradShader::depthPrepassFromLights, 0);
                with = samplesPassed(*scene, state, numLights);
            }
            ASSERT_GT(with, without) << "the pre-pass must show in the count";
            EXPECT_EQ(drawn, numLights >= 16 ? with : without);
        }
}

// The deferred light primitives skip the pixels whose surface lies beyond the light's reach,
// and the screen tiles whose objects all lie out of it. One light at a time, placed where that
// matters, must light exactly the pixels that forward shading, which has no such rejection, lights.
TEST_P(OneLightTest, DeferredLightsThePixelsForwardLights) { compareLitPixels(GetParam()); }

// The box at (-20, 8, -10) has its faces at z = -18 and -2 and its top at y = 16. The spot
// lights point straight down.
INSTANTIATE_TEST_SUITE_P(
    NearSurfaces, OneLightTest,
    ::testing::Values(OneLight{"PointJustInFrontOfAFace", "PhongLocal", {-20, 8, -1}},
                      OneLight{"PointJustBehindAFace", "PhongLocal", {-20, 8, -3}},
                      OneLight{"PointBehindTheBox", "PhongLocal", {-10, 4, -22}},
                      // Tiles along the box's outline hold both the box and the ground far
                      // behind it.
                      OneLight{"PointAtABoxCorner", "PhongLocal", {-10, 18, -6}},
                      OneLight{"PointAroundTheCamera", "PhongLocal", {-20, 18, 2}, {-20, 20, 4}},
                      OneLight{"SpotThroughATop", "PhongSpot", {-20, 24, -10}},
                      OneLight{"SpotBeforeAFace", "PhongSpot", {-20, 20, 4}},
                      OneLight{"SpotAboveTheCamera", "PhongSpot", {-20, 30, 4}, {-20, 20, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
