// The benchmark's command line and the names of the 24 shading states. No GL here, so that
// the parsing can be tested on its own.
#pragma once

#include <string>
#include <vector>

namespace bench {

// One of the 24 states, split into the three axes it is named after.
struct StateName {
    std::string name;   // the class name, e.g. "DeferPhongLocal"
    std::string method; // "traditional" or "deferred"
    std::string model;  // "Phong", "BlinnPhong", "CookTorrance" or "Gooch"
    std::string kind;   // "Local", "Global" or "Spot"
    bool deferred() const { return method == "deferred"; }
};

// All 24 states in the order the state factory creates them.
const std::vector<StateName>& allStates();
// The state called `name`, or null.
const StateName* findState(const std::string& name);

constexpr int maxLights = 500;

struct Options {
    int width = 1280;
    int height = 720;
    std::vector<StateName> states = allStates();
    std::vector<int> lights = {0, 100, 250, 500};
    int frames = 10; // timed frames per state and light count
    int warmup = 2;  // untimed frames before them
    float angle = 0; // orbit angle of the camera, degrees
    double time = 0; // light animation time at which the lights are frozen, seconds
    std::string out = "bench-out";
    // How passes are timed: "queries" (GL_TIME_ELAPSED timer queries) or "finish" (glFinish
    // after every pass and the wall clock, for GLs whose queries see only part of the work).
    std::string passTiming = "queries";
    bool images = false;
    bool fps55 = false;
    bool help = false;
};

// Parses the arguments after the program name. On a bad value returns false and sets `error`
// to one line (without a newline) saying what is wrong.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

std::string usage(const std::string& program);

} // namespace bench
