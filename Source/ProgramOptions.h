#pragma once

#include <string>

// The demo's own command-line options:
//   --window WxH   a normal window of that size instead of the full screen
//   --help         what the options are
// GLUT's own options (-display, -geometry, ...) are passed over with their arguments, so the
// command line can be read before glutInit, which needs a display before it returns.
struct ProgramOptions {
    int windowWidth = 0, windowHeight = 0; // 0: full screen
    bool help = false;
    std::string error; // why the command line was refused; empty when it was not

    static ProgramOptions parse(int argc, const char* const* argv);
    static const char* usage();
};
