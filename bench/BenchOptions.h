// The benchmark's command line. No GL here, so that the parsing can be tested on its own.
#pragma once

#include "SceneContent.h"
#include "ShadingStateTable.h"

#include <iterator>
#include <string>
#include <vector>

namespace bench {

struct Options {
    int width = 1280;
    int height = 720;
    // By default all 24, in the order the state factory creates them.
    std::vector<ShadingStateInfo> states{std::begin(shadingStateTable),
                                         std::end(shadingStateTable)};
    std::vector<int> lights = {0, 100, 250, sceneLights.maxLights};
    int frames = 10; // timed frames per state and light count
    int warmup = 2;  // untimed frames before them
    float angle = 0; // orbit angle of the camera, degrees
    double time = 0; // light animation time at which the lights are frozen, seconds
    std::string out = "bench-out";
    // How passes are timed: "queries" (GL_TIME_ELAPSED timer queries), "finish" (glFinish
    // after every pass and the wall clock, for GLs whose queries see only part of the work) or
    // "cpu" (glFinish after every pass; frames and passes in the process's CPU time).
    std::string passTiming = "queries";
    // How local lights' tile rows are drawn: "auto" (wide lines where the GL draws them, else
    // rectangles) or "rectangles" (always).
    std::string lightBands = "auto";
    // What the frames show besides the final image, as the demo's keys v, x and i choose it:
    // "off", a view ("scene-colour", "position", "normal", "lighting", "light-count"), "split"
    // or "pass-times" (the overlay's, on top of the benchmark's own).
    std::string inspect = "off";
    bool images = false;
    bool fps55 = false;
    bool firstUse = false;
    // The first frames after the program's start-up warm-up rather than before anything.
    bool warmedFirstUse = false;
    bool help = false;
};

// Parses the arguments after the program name. On a bad value returns false and sets `error`
// to one line (without a newline) saying what is wrong.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

std::string usage(const std::string& program);

// The --inspect values besides "off", in the order the demo's key v reaches the views.
const std::vector<std::string>& inspectionNames();
bool inspection(const std::string& name);
std::string inspections();

} // namespace bench
