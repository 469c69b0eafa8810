/*
 * Reads the command line into a ProgramOptions value in one left-to-right pass that stops at the
 * first error; arguments meant for GLUT are stepped over and left in argv for glutInit, which runs
 * later.
 */
#include "ProgramOptions.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

// "WxH" with two positive whole numbers no larger than a GL texture can be.
static bool parseSize(const char* text, int& width, int& height) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    // With no digits to read, strtol leaves end at the start of its input, so "x720" fails here.
    if (end == text || *end != 'x')
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    // strtol also takes leading spaces and a sign, so "+1280x720" and "1280x 720" get this far and
    // are refused by the digit checks.
    if (end == rest || *end != '\0' || !std::isdigit((unsigned char)text[0]) ||
        !std::isdigit((unsigned char)rest[0]))
        return false;
    // A number too big for long comes back as LONG_MAX and fails here too, before the narrowing to
    // int. The outputs are written only after every check.
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// The options freeglut's glutInit takes, and how many arguments follow each. glutInit itself
// reports one of them that lacks its argument.
static int glutOptionArguments(const std::string& arg) {
    static const struct {
        const char* name;
        int arguments;
    } glutOptions[] = {{"-display", 1}, {"-geometry", 1}, {"-direct", 0}, {"-indirect", 0},
                       {"-iconic", 0},  {"-gldebug", 0},  {"-sync", 0}};
    for (const auto& option : glutOptions)
        if (arg == option.name)
            return option.arguments;
    // Not 0, which is the count for a known option without arguments, such as -iconic.
    return -1;
}

ProgramOptions ProgramOptions::parse(int argc, const char* const* argv) {
    ProgramOptions options;
    for (int i = 1; i < argc && options.error.empty(); i++) {
        const std::string arg = argv[i];
        // A trailing "-display" moves i past argc, which just ends the loop.
        if (const int arguments = glutOptionArguments(arg); arguments >= 0) {
            i += arguments;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--window") {
            if (i + 1 >= argc)
                options.error = "--window needs a size, such as --window 1280x720";
            else if (!parseSize(argv[++i], options.windowWidth, options.windowHeight))
                options.error =
                    std::string("--window takes a size such as 1280x720, not \"") + argv[i] + "\"";
        } else {
            options.error = "unknown option \"" + arg + "\"";
        }
    }
    return options;
}

const char* ProgramOptions::usage() {
    return "Usage: shading-demo [--window WxH] [--help]\n"
           "  --window WxH  open a window of W x H pixels instead of the full screen\n"
           "  --help        show this and exit\n"
           "GLUT's own options (such as -display) are taken as well. Run it from the\n"
           "repository root.\n";
}
