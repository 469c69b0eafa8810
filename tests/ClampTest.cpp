// The light count stays between none and the capacity whichever way it changes: the light
// calls, the keys and the script's add step. Counts are 16-bit numbers: a large request or a
// very high frame rate must fill the lights up to their capacity rather than wrap around to a
// small count. On the demonstration shared with DemonstrationTest.cpp.
#include "DemonstrationFixture.h"

#include <functional>
#include <limits>
#include <string>

namespace {

class ClampTest : public demotest::SharedDemonstration {
protected:
    // One add step of the script at the given frame rate, due now. Called directly: the
    // rate is the timer's, whatever the frames really took.
    void scriptStepAt(float fps) {
        Timer* timer = demo->timer;
        timer->fps = fps;
        demo->intervalStartTime = timer->time;
        demo->lastStepTime = timer->time - 1.0;
        demo->intervalAnimationAddLights();
    }
};

TEST_F(ClampTest, LightCountStaysBetweenNoneAndTheCapacity) {
    ASSERT_EQ(lights->maxLights, 500);
    struct Change {
        std::string what;
        std::function<void()> apply;
    };
    auto add = [&](unsigned short n) {
        return Change{"+ " + std::to_string(n), [=] { lights->addLights(n); }};
    };
    auto remove = [&](unsigned short n) {
        return Change{"- " + std::to_string(n), [=] { lights->deleteLights(n); }};
    };
    auto key = [](char k) { return Change{std::string("key ") + k, [=] { keyPressed(k, 0, 0); }}; };
    auto script = [&](float fps) {
        return Change{"script at " + testing::PrintToString(fps) + " fps",
                      [=] { scriptStepAt(fps); }};
    };
    const float maxFloat = std::numeric_limits<float>::max();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        unsigned short from;
        Change change;
        unsigned short expected;
    };
    const Case cases[] = {
        {100, add(200), 300},
        {5, add(0), 5},
        {498, add(5), 500},
        {500, add(1), 500},
        {0, add(65535), 500},
        {499, add(65535), 500},
        {499, add(65037), 500}, // 65536 in all, which is 0 in 16 bits
        {2, remove(2), 0},
        {2, remove(3), 2}, // more than there are: none removed
        {0, remove(1), 0},
        {500, key('+'), 500},
        {500, key('='), 500},
        {0, key('-'), 0},
        {0, key('_'), 0},
        // The script adds 0.06 times the frame rate; rates whose count passes 16 bits by a
        // little would wrap to a handful of lights.
        {0, script(1000), 60},
        {498, script(100), 500},
        {0, script(1092334), 500},  // 65540: would wrap to 4
        {0, script(2184584), 500},  // 131075: would wrap to 3
        {0, script(maxFloat), 500}, // far beyond any integer type
        {0, script(infinity), 500}, // a frame in no measurable time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " lights, " << c.change.what);
        demotest::reset();
        lights->numLights = c.from;
        c.change.apply();
        EXPECT_EQ(lights->numLights, c.expected);
    }
}

} // namespace
