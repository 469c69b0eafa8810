// The fixture of the lighting tests: the light tornados and the small scene, set up once per
// process at a window size, the shading state for a model and light kind, and the comparison
// of the pixels one light lights forward and deferred.
#pragma once

#include "LightingScene.h"

#include "LightTornados.h"
#include "SceneContent.h"
#include "Timer.h"
#include "TradPhongLocal.h"
#include "Window.h"

#include "FakeClock.h"
#include "GlTestEnvironment.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace lightingtest {

class LightingFixture : public gltest::GlTest {
protected:
    static inline LightTornados* lights = nullptr;
    static inline Scene* scene = nullptr;
    // The window size the G-buffer takes: the test window's, unless a suite sets another.
    static inline int width = 0, height = 0;

    static void SetUpTestSuite() { setUpScene(gltest::kWidth, gltest::kHeight); }

    // The scene in a test window of another size, for the whole process: the G-buffer takes
    // the window's size once.
    static void setUpSceneInWindow(int windowWidth, int windowHeight) {
        resizeTestWindow(windowWidth, windowHeight);
        setUpScene(windowWidth, windowHeight);
    }

    // Resizes the test window and waits until the GL draws at the new size.
    static void resizeTestWindow(int windowWidth, int windowHeight) {
        glutReshapeWindow(windowWidth, windowHeight);
        for (int i = 0; i < 500 && (glutGet(GLUT_WINDOW_WIDTH) != windowWidth ||
                                    glutGet(GLUT_WINDOW_HEIGHT) != windowHeight);
             i++)
            glutMainLoopEvent();
        ASSERT_EQ(glutGet(GLUT_WINDOW_WIDTH), windowWidth);
        ASSERT_EQ(glutGet(GLUT_WINDOW_HEIGHT), windowHeight);
        // The GL takes the new drawable size on the next swap.
        glutSwapBuffers();
    }

    static void setUpScene(int windowWidth, int windowHeight) {
        testsupport::useFakeClock();
        width = windowWidth;
        height = windowHeight;
        reshapeWindow(width, height);
        // The demonstration's tornados.
        lights = LightTornados::getInstance(sceneLights.maxLights, sceneLights.startLights,
                                            sceneLights.tornadoDistance, sceneLights.tornadoRadius);
        scene = new Scene();
    }

    void SetUp() override {
        gltest::GlTest::SetUp();
        reshapeWindow(width, height);
    }
};

// How two frames of one view differ, forward against deferred: per pixel the largest channel
// difference, its worst and its mean, and the shares of pixels more than 3 and more than 10
// levels off.
struct FrameDifference {
    int worst = 0;
    double mean = 0, over3 = 0, over10 = 0;
};

inline FrameDifference frameDifference(const std::vector<gltest::Rgba>& a,
                                       const std::vector<gltest::Rgba>& b) {
    FrameDifference d;
    for (size_t i = 0; i < a.size(); i++) {
        const int level = std::max(
            {std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        d.worst = std::max(d.worst, level);
        d.mean += level;
        d.over3 += level > 3;
        d.over10 += level > 10;
    }
    const double n = double(std::max<size_t>(a.size(), 1));
    d.mean /= n;
    d.over3 /= n;
    d.over10 /= n;
    return d;
}

// The state of a model and light kind named as "PhongLocal", forward or deferred.
inline ShadingState* stateFor(const std::string& name, bool deferred) {
    const std::string className = (deferred ? "Defer" : "Trad") + name;
    ShadingState* state = LightTornados::getPointer()->shadingStateFactory->find(className);
    if (!state)
        ADD_FAILURE() << "no state " << className;
    return state;
}

// The state of a model and light kind named as "PhongLocal", by any of the three methods.
inline ShadingState* stateFor(const std::string& name, ShadingMethod method) {
    const char* const prefixes[] = {"Trad", "Defer", "Tiled"};
    const std::string className = prefixes[static_cast<int>(method)] + name;
    ShadingState* state = LightTornados::getPointer()->shadingStateFactory->find(className);
    if (!state)
        ADD_FAILURE() << "no state " << className;
    return state;
}

struct OneLight {
    const char* name;
    const char* state; // a ParityTest name
    lightingtest::LightPlacement light;
    lightingtest::LightPlacement eye{10, 45, 95};
};

inline void PrintTo(const OneLight& c, std::ostream* os) { *os << c.name; }

class OneLightTest : public LightingFixture, public ::testing::WithParamInterface<OneLight> {
protected:
    void TearDown() override {
        scene->eye = OneLight{}.eye;
        LightingFixture::TearDown();
    }

    struct LitPixels {
        size_t forward = 0;        // pixels the light lights in the forward frame
        size_t mismatched = 0;     // pixels lit in one frame only
        size_t forwardFromRow = 0; // of the first, those at or above the given row
        // Pixels at or above the given row whose colour differs by more than 3 levels between
        // the two frames.
        size_t colourDiffersFromRow = 0;
    };

    // Renders the case forward and deferred, one light, and compares the pixels it lights.
    static LitPixels compareLitPixels(const OneLight& c, int fromRow = 0) {
        scene->eye = c.eye;
        Scene::placeLights({c.light});
        auto frame = [](ShadingState* state, unsigned short numLights) {
            scene->render(state, numLights);
            return gltest::readPixels(0, 0, width, height);
        };
        const std::vector<gltest::Rgba> unlit = frame(stateFor(c.state, false), 0);
        const std::vector<gltest::Rgba> forward = frame(stateFor(c.state, false), 1);
        const std::vector<gltest::Rgba> deferred = frame(stateFor(c.state, true), 1);

        auto lit = [&](const gltest::Rgba& p, size_t i) {
            return std::max({std::abs(p.r - unlit[i].r), std::abs(p.g - unlit[i].g),
                             std::abs(p.b - unlit[i].b)}) > 3;
        };
        LitPixels count;
        for (size_t i = 0; i < unlit.size(); i++) {
            count.forward += lit(forward[i], i);
            count.forwardFromRow += lit(forward[i], i) && int(i / size_t(width)) >= fromRow;
            count.mismatched += lit(forward[i], i) != lit(deferred[i], i);
            const gltest::Rgba &f = forward[i], &d = deferred[i];
            count.colourDiffersFromRow +=
                int(i / size_t(width)) >= fromRow &&
                std::max({std::abs(f.r - d.r), std::abs(f.g - d.g), std::abs(f.b - d.b)}) > 3;
        }
        const std::string forwardImage =
            gltest::savePng(std::string(c.name) + "-forward", forward, width, height);
        const std::string deferredImage =
            gltest::savePng(std::string(c.name) + "-deferred", deferred, width, height);
        std::printf("[ one light] %s: %zu lit, %zu from row %d (%zu of another colour), %zu "
                    "differ\n",
                    c.name, count.forward, count.forwardFromRow, fromRow,
                    count.colourDiffersFromRow, count.mismatched);
        EXPECT_GT(count.forward, 80u) << c.name << ": the light must light something in view";
        EXPECT_LE(count.mismatched, unlit.size() / 500) << forwardImage << " " << deferredImage;
        return count;
    }
};

} // namespace lightingtest

namespace lightingtest {

// Where a light's sprite lands in the window (pixel and depth), and how much drawing it
// brightens that pixel: the largest channel difference from the same frame without sprites.
struct SpriteOnScreen {
    int x = -1, y = -1;
    double depth = 0;
    int brightening = 0;
};

// The sprite of each light at `places`, each in a frame of `state` with that light alone, so
// that no other sprite overlaps its pixel.
inline std::vector<SpriteOnScreen> spritesOnScreen(Scene& scene, ShadingState* state,
                                                   const std::vector<LightPlacement>& places) {
    std::vector<SpriteOnScreen> sprites;
    for (const LightPlacement& light : places) {
        Scene::placeLights({light});
        scene.render(state, 1);
        GLint window[4];
        glGetIntegerv(GL_VIEWPORT, window);
        const std::vector<gltest::Rgba> without = gltest::readPixels(0, 0, window[2], window[3]);
        scene.render(state, 1, true);
        const std::vector<gltest::Rgba> with = gltest::readPixels(0, 0, window[2], window[3]);

        // The sprites are drawn with the view and the window's viewport.
        GLdouble view[16], projection[16], x, y, z;
        scene.setView();
        glGetDoublev(GL_MODELVIEW_MATRIX, view);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        gluProject(light.x, light.y, light.z, view, projection, window, &x, &y, &z);
        SpriteOnScreen sprite{int(x), int(y), z, 0};
        if (x < 0 || y < 0 || sprite.x >= window[2] || sprite.y >= window[3]) {
            ADD_FAILURE() << "the light at (" << light.x << ", " << light.y << ", " << light.z
                          << ") lies outside the window";
        } else {
            const size_t i = size_t(sprite.y) * size_t(window[2]) + size_t(sprite.x);
            sprite.brightening = std::max(
                {with[i].r - without[i].r, with[i].g - without[i].g, with[i].b - without[i].b});
        }
        sprites.push_back(sprite);
    }
    return sprites;
}

// A light behind the box at (-20, 8, -10) as the camera sees it, and one in front of it.
inline const std::vector<LightPlacement> spritesBehindAndBeforeABox = {{-20, 8, -25}, {-20, 8, 6}};

} // namespace lightingtest
