#include "Timer.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using testsupport::fakeNow;

// One timer per process: the whole life of it is one test, driven by a hand-set clock.
TEST(Timer, MeasuresWindowsOfMoreThanTheFpsInterval) {
    testsupport::useFakeClock(1000.0);
    Timer* timer = Timer::getInstance();
    EXPECT_EQ(timer, Timer::getInstance());
    EXPECT_EQ(timer->time, 0.0);
    EXPECT_EQ(timer->fps, 0.0f);
    EXPECT_EQ(timer->startTime, 1000.0);
    EXPECT_EQ(timer->fpsStartTime, 1000.0);

    // Loading took 2 s: the first frame closes the first window with a very low rate.
    fakeNow += 2.0;
    timer->computeFps();
    EXPECT_DOUBLE_EQ(timer->time, 2.0);
    EXPECT_FLOAT_EQ(timer->fps, 0.5f);
    EXPECT_EQ(timer->frameCount, 0);
    EXPECT_EQ(timer->fpsStartTime, 1002.0);

    // Frames of 1/64 s: 18 of them (0.28125 s) leave the window open, the 19th closes it.
    const double frame = 1.0 / 64;
    for (int i = 0; i < 18; i++) {
        fakeNow += frame;
        timer->computeFps();
    }
    EXPECT_FLOAT_EQ(timer->fps, 0.5f);
    EXPECT_EQ(timer->frameCount, 18);
    EXPECT_DOUBLE_EQ(timer->time, 2.28125);
    fakeNow += frame;
    timer->computeFps();
    EXPECT_FLOAT_EQ(timer->fps, 64.0f);
    EXPECT_EQ(timer->frameCount, 0);

    // A single frame longer than the window is a window of its own.
    fakeNow += 1.25;
    timer->computeFps();
    EXPECT_FLOAT_EQ(timer->fps, 0.8f);

    // updateTime refreshes the time without counting a frame.
    fakeNow += 5.0;
    const int frames = timer->frameCount;
    timer->updateTime();
    EXPECT_DOUBLE_EQ(timer->time, fakeNow - 1000.0);
    EXPECT_EQ(timer->frameCount, frames);
}

// The system's monotonic clock in seconds (to the microsecond), not the time of day, whose
// changes would move the lights backwards.
TEST(Timer, DefaultClockIsTheMonotonicClockInSeconds) {
    EXPECT_EQ(Timer::readClock, &Timer::monotonicSeconds);
    auto monotonic = [] {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + now.tv_nsec * 1e-9;
    };
    const double before = monotonic();
    const double read = Timer::readClock();
    const double after = monotonic();
    EXPECT_GE(read, before - 1e-6);
    EXPECT_LE(read, after);
}

} // namespace
