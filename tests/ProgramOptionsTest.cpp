#include "ProgramOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The command line is read before glutInit sees it: GLUT's options pass with their arguments,
// whatever those look like, and only the demo's own options count.
TEST(ProgramOptionsTest, GlutOptionsPassWithTheirArguments) {
    struct Case {
        std::vector<const char*> args;
        int width;
        bool help;
        const char* error; // the whole message, or null
    };
    const Case cases[] = {
        {{"-display", ":1", "--window", "640x480"}, 640, false, nullptr},
        {{"--window", "640x480", "-geometry", "100x100+0+0"}, 640, false, nullptr},
        {{"-direct", "-iconic", "-gldebug", "-sync", "--help"}, 0, true, nullptr},
        {{"-indirect"}, 0, false, nullptr},
        // An argument of GLUT's is never the demo's option...
        {{"-display", "--help"}, 0, false, nullptr},
        {{"-geometry", "--window", "640x480"}, 0, false, "unknown option \"640x480\""},
        // ... and one left without its argument is glutInit's to report.
        {{"--window", "640x480", "-display"}, 640, false, nullptr},
        {{"-displays", ":1"}, 0, false, "unknown option \"-displays\""},
        {{"-sync", "--frobnicate", "--help"}, 0, false, "unknown option \"--frobnicate\""},
        {{"-display", ":1", "--window", "640"},
         0,
         false,
         "--window takes a size such as 1280x720, not \"640\""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"shading-demo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string line;
        for (const char* arg : c.args)
            line += std::string(" ") + arg;
        const ProgramOptions options = ProgramOptions::parse(int(argv.size()), argv.data());
        EXPECT_EQ(options.error, c.error ? c.error : "") << line;
        if (!c.error) {
            EXPECT_EQ(options.windowWidth, c.width) << line;
            EXPECT_EQ(options.windowHeight, c.width ? 480 : 0) << line;
            EXPECT_EQ(options.help, c.help) << line;
        }
    }
}

} // namespace
