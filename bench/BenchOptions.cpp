/*
 * Turns the benchmark's command line into an Options value, or into one error message about the
 * first thing that is wrong. parseOptions walks the arguments once and hands each value to a small
 * parser that checks syntax and range before storing the result. Parsers return false with `error`
 * filled in, and that stops the walk at once. The lists of valid names and the light limit come
 * from the same tables and constants the checks use, so messages and help text follow them.
 */
#include "BenchOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace bench {

namespace {

// Empty items are kept so that callers can reject them: "a,,b" gives three parts, the middle one
// empty. Empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    // getline reports nothing after a final separator, so "100," would pass as the single item
    // 100. The extra empty part makes it two items, and the callers refuse the second.
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

// The whole of `text` as a decimal integer.
bool toInt(const std::string& text, long& value) {
    // strtol would skip leading blanks and accept a plus sign; this test refuses both, so " 5" and
    // "+5" are not numbers here. The cast matters because isdigit is undefined for negative char
    // values.
    if (text.empty() || (!isdigit(static_cast<unsigned char>(text[0])) && text[0] != '-'))
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise make a good number fail.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing text such as "12a". It also catches a lone "-", where strtol
    // converts nothing and leaves `end` at the start.
    return errno == 0 && *end == '\0';
}

// Looser than toInt: a leading plus, a fraction or an exponent is fine, so "1.5e2" reads as 150.
// strtod also understands "inf" and "nan", which the isfinite test turns away before callers
// compare ranges.
bool toDouble(const std::string& text, double& value) {
    if (text.empty() || isspace(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

std::string validStateNames() {
    std::string names;
    for (const ShadingStateInfo& state : shadingStateTable)
        names += (names.empty() ? "" : ",") + std::string(state.name);
    return names;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while in "1280x720x2" the second half is
// "720x2", which toInt refuses. Both sizes are stored only after both pass, so a failure leaves
// the options as they were.
bool parseSize(const std::string& text, Options& options, std::string& error) {
    const size_t x = text.find('x');
    long width = 0, height = 0;
    if (x == std::string::npos || !toInt(text.substr(0, x), width) ||
        !toInt(text.substr(x + 1), height) || width < 16 || height < 16 || width > 8192 ||
        height > 8192) {
        error = "bad --size '" + text + "': expected WIDTHxHEIGHT, each 16 to 8192 (e.g. 1280x720)";
        return false;
    }
    options.width = static_cast<int>(width);
    options.height = static_cast<int>(height);
    return true;
}

bool parseStates(const std::string& text, Options& options, std::string& error) {
    // The given list replaces what was there instead of adding to it, so a repeated --states keeps
    // only its last list. After an error the list may be left partly filled.
    options.states.clear();
    for (const std::string& name : split(text, ',')) {
        const int state = shadingStateIndex(name);
        if (state < 0) {
            error = "unknown state '" + name + "' in --states; valid states: " + validStateNames();
            return false;
        }
        // A state named twice is kept once, at its first place, so the order given on the command
        // line survives.
        if (std::none_of(options.states.begin(), options.states.end(),
                         [&](const ShadingStateInfo& s) { return s.name == name; }))
            options.states.push_back(shadingStateTable[state]);
    }
    // Reached only for empty text, as in "--states=", because split returns at least one part for
    // anything else.
    if (options.states.empty()) {
        error = "--states needs at least one state; valid states: " + validStateNames();
        return false;
    }
    return true;
}

bool parseLights(const std::string& text, Options& options, std::string& error) {
    options.lights.clear();
    for (const std::string& item : split(text, ',')) {
        long count = 0;
        // The upper bound also makes the later cast to int lossless.
        if (!toInt(item, count) || count < 0 || count > sceneLights.maxLights) {
            error = "bad light count '" + item + "' in --lights: each must be 0 to " +
                    std::to_string(sceneLights.maxLights);
            return false;
        }
        options.lights.push_back(static_cast<int>(count));
    }
    if (options.lights.empty()) {
        error = "--lights needs at least one count";
        return false;
    }
    // Sorting comes first because std::unique drops only neighbouring duplicates: "500,0,100,100"
    // becomes 0, 100, 500. Callers therefore get the counts ascending, whatever order was typed,
    // with the largest last.
    std::sort(options.lights.begin(), options.lights.end());
    options.lights.erase(std::unique(options.lights.begin(), options.lights.end()),
                         options.lights.end());
    return true;
}

// Both bounds are inclusive, and `value` is written only on success. `option` serves the message
// alone.
bool parseCount(const std::string& option, const std::string& text, long low, long high, int& value,
                std::string& error) {
    long count = 0;
    if (!toInt(text, count) || count < low || count > high) {
        error = "bad " + option + " '" + text + "': expected a whole number from " +
                std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    value = static_cast<int>(count);
    return true;
}

} // namespace

// A view's name must be added here to be accepted by --inspect; the help text and the error
// message then list it too. "off" is left out since it names no inspection, and is handled apart.
// The static list makes the returned reference valid after the call.
const std::vector<std::string>& inspectionNames() {
    static const std::vector<std::string> names = {"scene-colour", "position",    "normal",
                                                   "lighting",     "light-count", "light-lists",
                                                   "split",        "pass-times"};
    return names;
}

bool inspection(const std::string& name) {
    const std::vector<std::string>& names = inspectionNames();
    return name == "off" || std::find(names.begin(), names.end(), name) != names.end();
}

std::string inspections() {
    std::string list;
    for (const std::string& name : inspectionNames())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Fields whose options are absent keep the values the caller put in `options`. Where a
// single-valued option is repeated, the last one wins. On failure the options read before the bad
// one have already been stored, so the caller should not use the result after false.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); i++) {
        std::string option = args[i];
        std::string value;
        bool hasValue = false;
        const size_t equals = option.find('=');
        // Accepts "--size=640x480" as well as "--size 640x480". Only the first equals sign
        // divides, so "--out=a=b" names the directory "a=b".
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            hasValue = true;
        }
        // Must be called before `value` is read, as it fetches the value when none was attached
        // with an equals sign. An attached value may be empty, which still counts as given.
        const auto needValue = [&]() {
            if (hasValue)
                return true;
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            // Advancing `i` keeps the loop from reading the value as an option. The next argument
            // is taken whatever it looks like, which is what lets "--angle -30" work.
            value = args[++i];
            return true;
        };
        // Refuses a value attached to a switch, as in "--images=yes". A detached one is left for
        // the next turn of the loop, which reports it as an unknown option.
        const auto noValue = [&]() {
            if (hasValue)
                error = option + " takes no value";
            return !hasValue;
        };
        double number = 0;
        if (option == "--help" || option == "-h") {
            if (!noValue())
                return false;
            // Parsing goes on after this, so a bad option later in the line still yields an error
            // instead of the help.
            options.help = true;
        } else if (option == "--images") {
            if (!noValue())
                return false;
            options.images = true;
        } else if (option == "--fps55") {
            if (!noValue())
                return false;
            options.fps55 = true;
        } else if (option == "--first-use") {
            if (!noValue())
                return false;
            options.firstUse = true;
        } else if (option == "--warmed-first-use") {
            if (!noValue())
                return false;
            // The warmed variant is a form of the first-use run, so it turns on both flags.
            options.firstUse = options.warmedFirstUse = true;
        } else if (option == "--size") {
            if (!needValue() || !parseSize(value, options, error))
                return false;
        } else if (option == "--states") {
            if (!needValue() || !parseStates(value, options, error))
                return false;
        } else if (option == "--lights") {
            if (!needValue() || !parseLights(value, options, error))
                return false;
        } else if (option == "--frames") {
            if (!needValue() || !parseCount(option, value, 1, 10000, options.frames, error))
                return false;
        } else if (option == "--warmup") {
            if (!needValue() || !parseCount(option, value, 0, 10000, options.warmup, error))
                return false;
        } else if (option == "--angle") {
            if (!needValue())
                return false;
            if (!toDouble(value, number) || number < -360 || number > 360) {
                error = "bad --angle '" + value + "': expected degrees from -360 to 360";
                return false;
            }
            options.angle = static_cast<float>(number);
        } else if (option == "--time") {
            if (!needValue())
                return false;
            if (!toDouble(value, number) || number < 0 || number > 600) {
                error = "bad --time '" + value + "': expected seconds from 0 to 600";
                return false;
            }
            options.time = number;
        } else if (option == "--pass-timing") {
            if (!needValue())
                return false;
            if (value != "queries" && value != "finish" && value != "cpu") {
                error = "bad --pass-timing '" + value + "': expected queries, finish or cpu";
                return false;
            }
            options.passTiming = value;
        } else if (option == "--light-bands") {
            if (!needValue())
                return false;
            if (value != "auto" && value != "rectangles") {
                error = "bad --light-bands '" + value + "': expected auto or rectangles";
                return false;
            }
            options.lightBands = value;
        } else if (option == "--inspect") {
            if (!needValue())
                return false;
            if (!inspection(value)) {
                error = "bad --inspect '" + value + "': expected off, " + inspections();
                return false;
            }
            options.inspect = value;
        } else if (option == "--out") {
            if (!needValue())
                return false;
            // Catches "--out=" and an empty argument, both of which needValue lets through.
            if (value.empty()) {
                error = "--out needs a directory name";
                return false;
            }
            options.out = value;
        } else {
            // Uses args[i] because `option` has lost any "=value" part by now, and the message
            // should show what was typed. No value was fetched on this path, so `i` still points
            // at it.
            error = "unknown option '" + args[i] + "' (see --help)";
            return false;
        }
    }
    // Checked after the loop because the two options may come in either order, and a later
    // --pass-timing may replace an earlier one.
    if (options.fps55 && options.passTiming == "cpu") {
        error = "--fps55 needs frames timed by the wall clock: not with --pass-timing cpu";
        return false;
    }
    return true;
}

std::string usage(const std::string& program) {
    // The raw text is broken only where the light limit and the inspection names are inserted.
    // Defaults, the other ranges and the number of states are plain text here and must be edited
    // by hand when they change.
    return "Usage: " + program + R"( [options]
Draws the demonstration's scene with chosen shading states and light counts, times every
frame and its passes, and writes a CSV table, three SVG charts and, optionally, images.
Runs from the repository root (it reads Source/ShaderPrograms and 3dModels).

  --size WxH        window size in pixels (default 1280x720)
  --states A,B,...  states by class name, e.g. DeferPhongLocal,TradPhongLocal (default: all 36)
  --lights N,...    light counts, 0 to )" +
           std::to_string(sceneLights.maxLights) + R"( (default 0,100,250,500)
  --frames N        timed frames per state and light count (default 10)
  --warmup N        untimed frames before them (default 2)
  --angle DEG       camera orbit angle from the start view (default 0)
  --time T          light animation time in seconds at which the lights stay (default 0)
  --pass-timing M   how frames and passes are timed: queries (GL timer queries, default),
                    finish (glFinish after each pass, wall clock; for software GLs) or cpu
                    (glFinish after each pass, the CPU time of all the process's threads: on a
                    software GL, the work itself, which other load does not lengthen)
  --light-bands M   local lights' tile rows as auto (wide lines where the GL draws lines a
                    tile wide, else rectangles, as the program does) or rectangles (always)
  --inspect WHAT    draw the frames as the demo shows them with a view, the split or the
                    pass times on: off (default), )" +
           inspections() + R"(
  --out DIR         output folder (default bench-out)
  --images          also write a PNG per state and the three G-buffer textures
  --fps55           also find, per state, the most lights that keep 55 frames per second
  --first-use       first time each state's first frame at each light count, in the order
                    given, before anything else is drawn, against its next frames: the driver
                    compiles what a state needs when it first draws, and what a light count
                    selects (MESA_SHADER_CACHE_DISABLE=true for a cold cache)
  --warmed-first-use  the same after the program's start-up warm-up, which draws every
                    state at the light counts where its paths change, and the inspector's
                    passes, in a small square: what a first frame still costs a viewer
  --help            this text

Outputs in DIR: results.csv; the charts chart.svg (frame times), passes.svg (each state's
passes at the most lights) and speedup.svg (speed-ups over traditional shading); with --fps55
fps55.csv; with --first-use first-use.csv; with --images, images/. docs/benchmark.md explains
them.
)";
}

} // namespace bench
