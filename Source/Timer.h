#pragma once

// The one clock of the system: seconds since creation and the measured frame rate.
// Refreshed once per frame by the overlay; read directly by the demonstration and the lights.
class Timer {
public:
    double time;         // seconds from creation to the last refresh; 0 until the first
    float fps;           // frames per second over the last completed measuring window
    int frameCount;      // frames counted in the current window
    double startTime;    // clock reading at creation, seconds
    double fpsStartTime; // clock reading at which the current window began, seconds

    static Timer* singleton;
    static Timer* getInstance();

    // The clock the timer reads, in seconds. Monotonic, so that a change of the time of day
    // never moves the lights backwards; replaceable so that tests can drive it by hand.
    static double (*readClock)();
    static double monotonicSeconds();

    void computeFps();
    void updateTime();

private:
    Timer();
};
