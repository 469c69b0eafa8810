// The system's clock replaced by one the test moves by hand, so that what depends on time
// (the lights, the demonstration's script, the frame rate) runs the same on a busy machine.
#pragma once

#include "Timer.h"

namespace testsupport {

inline double fakeNow = 0;
inline double readFakeClock() { return fakeNow; }

// From now on the timer reads the fake clock, which shows `start` seconds.
inline void useFakeClock(double start = 0) {
    fakeNow = start;
    Timer::readClock = readFakeClock;
}

// Moves the fake clock on by `seconds` and lets the timer read it, as the overlay does once
// a frame.
inline void advanceFakeClock(double seconds) {
    fakeNow += seconds;
    Timer::getInstance()->updateTime();
}

} // namespace testsupport
