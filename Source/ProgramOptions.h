#pragma once

#include <string>

// The demo's own command-line options, after GLUT has taken its own:
//   --window WxH   a normal window of that size instead of the full screen
//   --help         what the options are
struct ProgramOptions {
    int windowWidth = 0, windowHeight = 0; // 0: full screen
    bool help = false;
    std::string error; // why the command line was refused; empty when it was not

    static ProgramOptions parse(int argc, const char* const* argv);
    static const char* usage();
};
