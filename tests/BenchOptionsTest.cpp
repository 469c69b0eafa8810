/*
 * Runs parseOptions on in-memory argument lists and checks the Options it fills in, the error text
 * it gives and the table of shading states behind --states. No window or rendering is needed. The
 * tests go from the state table and the defaults, through accepted command lines, to a table of
 * rejected ones. Each test builds its own Options and error string, so they share no state and can
 * run in any order.
 */
#include "BenchOptions.h"

#include <gtest/gtest.h>

namespace bench {
namespace {

// Taking the vector by value lets a test pass a braced list, even an empty one, directly as the
// arguments.
bool parse(std::vector<std::string> args, Options& options, std::string& error) {
    return parseOptions(args, options, error);
}

// Fixes the order of the table: the method changes slowest, then the light kind, then the model.
// With three methods, three kinds and four models, the index is method * 12 + kind * 4 + model, so
// 23 = 12 + 8 + 3 is deferred, global, Gooch.
TEST(BenchStates, AreThe36ClassNamesSplitIntoTheirAxes) {
    const Options defaults;
    const std::vector<ShadingStateInfo>& states = defaults.states;
    // Asserted, not merely expected, because the fixed indexes below would read past the end of a
    // shorter vector.
    ASSERT_EQ(states.size(), 36u);
    EXPECT_STREQ(states[0].name, "TradPhongLocal");
    EXPECT_STREQ(states[4].name, "TradPhongSpot");
    EXPECT_STREQ(states[8].name, "TradPhongGlobal");
    EXPECT_STREQ(states[12].name, "DeferPhongLocal");
    EXPECT_STREQ(states[23].name, "DeferGoochGlobal");
    EXPECT_STREQ(states[24].name, "TiledPhongLocal");
    EXPECT_STREQ(states[35].name, "TiledGoochGlobal");
    for (int i = 0; i < numShadingStates; i++) {
        const ShadingStateInfo& s = states[i];
        // The enum value indexes both arrays below, so the enumerators must keep the order
        // traditional, deferred, tiled, starting at 0.
        const int method = static_cast<int>(s.method);
        const char* const prefixes[] = {"Trad", "Defer", "Tiled"};
        const char* const methods[] = {"traditional", "deferred", "tiled"};
        EXPECT_EQ(s.name, std::string(prefixes[method]) + modelName(s.model) + kindName(s.kind));
        EXPECT_STREQ(methodName(s.method), methods[method]);
        EXPECT_EQ(shadingStateIndex(s.name), i);
        EXPECT_EQ(shadingStateIndex(s.method, s.model, s.kind), i);
    }
    // The start of a valid name is not enough: lookup by name wants the whole name and gives -1
    // otherwise.
    EXPECT_EQ(shadingStateIndex("DeferPhong"), -1);
}

TEST(BenchOptions, DefaultsMeasureEverythingAt1280x720) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error)) << error;
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    EXPECT_EQ(options.states.size(), 36u);
    EXPECT_EQ(options.lights, (std::vector<int>{0, 100, 250, 500}));
    EXPECT_EQ(options.out, "bench-out");
    EXPECT_EQ(options.passTiming, "queries");
    EXPECT_EQ(options.lightBands, "auto");
    EXPECT_FALSE(options.images || options.fps55 || options.firstUse || options.warmedFirstUse ||
                 options.help);
}

TEST(BenchOptions, WarmedFirstUseIsFirstUseAfterTheWarmUp) {
    Options options;
    std::string error;
    // The one flag must switch on both firstUse and warmedFirstUse, without --first-use being
    // given as well.
    ASSERT_TRUE(parse({"--warmed-first-use", "--pass-timing", "cpu"}, options, error)) << error;
    EXPECT_TRUE(options.firstUse);
    EXPECT_TRUE(options.warmedFirstUse);
    EXPECT_EQ(options.passTiming, "cpu");
}

TEST(BenchOptions, ReadsEveryOption) {
    Options options;
    std::string error;
    // Mixes the two spellings, "--name value" and "--name=value". The value -45.5 also shows that
    // a leading dash does not turn an expected value into an option.
    ASSERT_TRUE(parse({"--size",      "320x180",       "--states=DeferPhongLocal,TradGoochSpot",
                       "--lights",    "500,0,250,0",   "--frames",
                       "3",           "--warmup=0",    "--angle",
                       "-45.5",       "--pass-timing", "finish",
                       "--time",      "2.5",           "--out",
                       "/tmp/x",      "--images",      "--fps55",
                       "--first-use", "--light-bands", "rectangles"},
                      options, error))
        << error;
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 180);
    ASSERT_EQ(options.states.size(), 2u);
    // States keep the order of the command line, although TradGoochSpot comes before
    // DeferPhongLocal in the table; light counts are reordered.
    EXPECT_STREQ(options.states[0].name, "DeferPhongLocal");
    EXPECT_STREQ(options.states[1].name, "TradGoochSpot");
    EXPECT_EQ(options.lights, (std::vector<int>{0, 250, 500})); // sorted, once each
    EXPECT_EQ(options.frames, 3);
    EXPECT_EQ(options.warmup, 0);
    EXPECT_FLOAT_EQ(options.angle, -45.5f);
    EXPECT_DOUBLE_EQ(options.time, 2.5);
    EXPECT_EQ(options.passTiming, "finish");
    EXPECT_EQ(options.out, "/tmp/x");
    EXPECT_EQ(options.lightBands, "rectangles");
    EXPECT_TRUE(options.images);
    EXPECT_TRUE(options.fps55);
    EXPECT_TRUE(options.firstUse);
}

TEST(BenchOptions, HelpNeedsNothingElse) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({"--help"}, options, error));
    EXPECT_TRUE(options.help);
    EXPECT_NE(usage("shading-bench").find("--states"), std::string::npos);
}

// Each bad command line and a piece of the one-line message it must give.
struct BadCase {
    std::vector<std::string> args;
    // Matched as a substring, so a case may quote just the part of the message that matters.
    const char* message;
};

TEST(BenchOptions, RejectsBadValuesWithOneLine) {
    // Several cases sit on an edge: 501 is one past the highest light count, a trailing comma
    // leaves an empty state name, and --light must not pass as short for --lights. NaN compares
    // false with every bound, so a range check has to be written to refuse it. Both --fps55 and
    // cpu timing are accepted elsewhere; only the pair is refused.
    const BadCase cases[] = {
        {{"--size", "1280"}, "bad --size '1280'"},
        {{"--size", "1280x"}, "bad --size"},
        {{"--size", "0x720"}, "bad --size"},
        {{"--size", "12x7"}, "bad --size"},
        {{"--size", "1280x720x3"}, "bad --size"},
        {{"--size", "axb"}, "bad --size"},
        {{"--states", "DeferPhongLocl"},
         "unknown state 'DeferPhongLocl' in --states; valid states: TradPhongLocal,"},
        {{"--states", "DeferPhongLocal,"}, "unknown state ''"},
        {{"--states", ""}, "at least one state"},
        {{"--lights", "501"}, "bad light count '501' in --lights: each must be 0 to 500"},
        {{"--lights", "-1"}, "bad light count '-1'"},
        {{"--lights", "10,x"}, "bad light count 'x'"},
        {{"--lights", "1.5"}, "bad light count '1.5'"},
        {{"--lights", ""}, "at least one count"},
        {{"--frames", "0"}, "bad --frames '0'"},
        {{"--frames", "ten"}, "bad --frames 'ten'"},
        {{"--warmup", "-1"}, "bad --warmup"},
        {{"--angle", "400"}, "bad --angle '400'"},
        {{"--angle", "nan"}, "bad --angle"},
        {{"--time", "-1"}, "bad --time"},
        {{"--time", "1s"}, "bad --time '1s'"},
        {{"--out", ""}, "--out needs a directory name"},
        {{"--pass-timing", "gpu"}, "bad --pass-timing 'gpu': expected queries, finish or cpu"},
        {{"--fps55", "--pass-timing", "cpu"}, "--fps55 needs frames timed by the wall clock"},
        {{"--light-bands", "lines"}, "bad --light-bands 'lines': expected auto or rectangles"},
        {{"--frames"}, "--frames needs a value"},
        {{"--images=yes"}, "--images takes no value"},
        {{"--light", "5"}, "unknown option '--light'"},
        {{"extra"}, "unknown option 'extra'"},
    };
    for (const BadCase& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the search
        // below.
        Options options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "got: " << error << "\nwanted: " << c.message;
        // Holds even for the unknown-state message, which goes on to list the valid states.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
} // namespace bench
