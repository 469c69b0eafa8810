// Light counts are 16-bit numbers: a large request or a very high frame rate must fill the
// lights up to their capacity rather than wrap around to a small count. Builds the whole
// scene once, so the tests share one process.
#include "Demonstration.h"
#include "LightTornados.h"
#include "Timer.h"
#include "Window.h"

#include "GlTestEnvironment.h"

#include <limits>

namespace {

class ClampTest : public gltest::GlTest {
protected:
    static Demonstration* demonstration;
    static void SetUpTestSuite() {
        // The G-buffer takes the window's size.
        reshapeWindow(gltest::kWidth, gltest::kHeight);
        demonstration = new Demonstration();
    }
};

Demonstration* ClampTest::demonstration = nullptr;

TEST_F(ClampTest, AddingLightsStopsAtTheCapacity) {
    LightTornados* lights = demonstration->lightTornados;
    ASSERT_EQ(lights->maxLights, 500);
    struct Case {
        unsigned short from, n, expected;
    };
    // 499 + 65037 is 65536, which is 0 in 16 bits.
    const Case cases[] = {{0, 65535, 500}, {499, 65535, 500}, {499, 65037, 500}, {100, 200, 300}};
    for (const Case& c : cases) {
        lights->numLights = c.from;
        lights->addLights(c.n);
        EXPECT_EQ(lights->numLights, c.expected) << c.from << " + " << c.n;
    }
}

// The script adds 0.06 times the frame rate per step; rates whose count passes 16 bits by a
// little would wrap to a handful of lights.
TEST_F(ClampTest, ScriptAddsAtMostTheCapacityAtAnyFrameRate) {
    LightTornados* lights = demonstration->lightTornados;
    Timer* timer = demonstration->timer;
    struct Case {
        float fps;
        unsigned short expected;
    };
    const Case cases[] = {
        {56.0f, 3},                                    // 3.36
        {1000.0f, 60},                                 // 60
        {1092334.0f, 500},                             // 65540: would wrap to 4
        {2184584.0f, 500},                             // 131075: would wrap to 3
        {std::numeric_limits<float>::max(), 500},      // far beyond any integer type
        {std::numeric_limits<float>::infinity(), 500}, // a frame in no measurable time
        {std::numeric_limits<float>::quiet_NaN(), 0},  // no rate measured: nothing added
        {55.0f, 0},                                    // not above the threshold
    };
    const float savedFps = timer->fps;
    for (const Case& c : cases) {
        lights->numLights = 0;
        timer->fps = c.fps;
        demonstration->intervalStartTime = timer->time;
        demonstration->lastStepTime = timer->time - 1.0; // a step is due
        demonstration->intervalAnimationAddLights();
        EXPECT_EQ(lights->numLights, c.expected) << "at " << c.fps << " frames per second";
    }
    timer->fps = savedFps;
}

} // namespace
