#include "Timer.h"

#include <ctime>

// A window closes on the first frame more than this many seconds after it began.
static const double fpsWindow = 0.29;

Timer* Timer::singleton = nullptr;
double (*Timer::readClock)() = &Timer::monotonicSeconds;

Timer* Timer::getInstance() {
    if (!singleton)
        singleton = new Timer();
    return singleton;
}

double Timer::monotonicSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole seconds plus microseconds: the resolution the frame timing needs.
    return now.tv_sec + (now.tv_nsec / 1000) * 1e-6;
}

Timer::Timer() : time(0), fps(0), frameCount(0) {
    startTime = readClock();
    fpsStartTime = startTime;
}

void Timer::computeFps() {
    frameCount++;
    const double now = readClock();
    time = now - startTime;
    if (now - fpsStartTime > fpsWindow) {
        fps = static_cast<float>(frameCount / (now - fpsStartTime));
        fpsStartTime = now;
        frameCount = 0;
    }
}

void Timer::updateTime() { time = readClock() - startTime; }
