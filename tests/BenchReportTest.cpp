/*
 * Checks what a benchmark run reports: the CSV rows, the SVG chart and the summary text, together
 * with the percentile and bisection arithmetic behind them. Nothing is timed or drawn here; the
 * tests build records through measurement() from made-up numbers, pass them to the report
 * functions and compare the returned strings or values. CSV text is read back through fields(),
 * and the chart is read back twice, once as XML for its form and once as geometry for its values.
 */
#include "BenchReport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

namespace bench {
namespace {

// Splits one CSV line at its commas, with no treatment of quotes. std::getline yields nothing
// after a final comma, so an empty last field is added by hand: "a,b," gives three fields, not
// two. Rows without pass timing end in such a field, and their size could not be compared with the
// header's otherwise.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(line);
    while (std::getline(stream, part, ','))
        parts.push_back(part);
    if (!line.empty() && line.back() == ',')
        parts.push_back("");
    return parts;
}

const ShadingStateInfo& stateCalled(const char* name) {
    return shadingStateTable[shadingStateIndex(name)];
}

// Builds a record whose frame and CPU times follow from the median, in the order median, 10th and
// 90th percentile. A median of 12.5 gives a frame spread of 12.5, 11.25 and 15 and a CPU spread of
// 3.125, 2.5 and 3.75. The fixed 320 by 180 pixels and 5 frames turn up in the expected rows and
// headings below.
Measurement measurement(const std::string& state, int lights, double median, bool passes) {
    Measurement m{stateCalled(state.c_str()),
                  lights,
                  320,
                  180,
                  5,
                  {median, median * 0.9, median * 1.2},
                  passes,
                  "queries",
                  {},
                  {median * 0.25, median * 0.2, median * 0.3},
                  {2.5, 2.5, 2.5},
                  {1.25, 1.25, 1.25}};
    // Each pass gets values that tell its index, so a column mix-up shows: pass 3 holds 4.0, 3.5
    // and 4.5. They are filled in even when passes is false, so a report has to go by the flag and
    // not by the numbers.
    for (int pass = 0; pass < numFramePasses; pass++)
        m.passes[pass] = {pass + 1.0, pass + 0.5, pass + 1.5};
    return m;
}

// A small well-formedness check: balanced, properly nested elements, quoted attributes,
// nothing but entities after '&', and one root element.
::testing::AssertionResult wellFormedXml(const std::string& xml) {
    std::vector<std::string> open;
    size_t i = 0, roots = 0;
    // An XML declaration is stepped over, since the loop below would reject its '?' as a tag
    // without a name.
    if (xml.rfind("<?xml", 0) == 0)
        i = xml.find("?>") + 2;
    // Reads a name from the given position and moves that position past it. The result is empty
    // when no name character stands there, which the callers treat as an error or a mismatch.
    const auto nameAt = [&](size_t& at) {
        const size_t start = at;
        while (at < xml.size() && (isalnum(static_cast<unsigned char>(xml[at])) || xml[at] == '-' ||
                                   xml[at] == ':' || xml[at] == '_'))
            at++;
        return xml.substr(start, at - start);
    };
    while (i < xml.size()) {
        const char c = xml[i];
        if (c == '&') {
            const size_t semicolon = xml.find(';', i);
            const std::string entity = xml.substr(i, semicolon - i + 1);
            // Only these four entities pass; numeric references count as errors here. An '&' with
            // no ';' after it fails here too, as the text cut out then matches none of the four.
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;")
                return ::testing::AssertionFailure() << "bad entity at " << i;
            i = semicolon + 1;
        } else if (c == '<' && xml.compare(i, 2, "</") == 0) {
            i += 2;
            const std::string name = nameAt(i);
            if (open.empty() || open.back() != name || xml[i] != '>')
                return ::testing::AssertionFailure() << "unbalanced </" << name << "> at " << i;
            open.pop_back();
            i++;
        } else if (c == '<') {
            i++;
            const std::string name = nameAt(i);
            if (name.empty())
                return ::testing::AssertionFailure() << "bad tag at " << i;
            // The count goes up only for elements met with nothing open, because && skips the
            // increment for nested ones. The first root sees 0 and passes, a second sees 1 and
            // fails.
            if (open.empty() && roots++ > 0)
                return ::testing::AssertionFailure() << "second root element " << name;
            while (true) {
                // Reading xml[i] at the very end is allowed and yields a null character, so a tag
                // cut off by the end of the text leaves this loop as a bad attribute rather than
                // running on.
                while (isspace(static_cast<unsigned char>(xml[i])))
                    i++;
                if (xml.compare(i, 2, "/>") == 0) {
                    i += 2;
                    break;
                }
                if (xml[i] == '>') {
                    open.push_back(name);
                    i++;
                    break;
                }
                const std::string attribute = nameAt(i);
                if (attribute.empty() || xml[i] != '=' || xml[i + 1] != '"')
                    return ::testing::AssertionFailure() << "bad attribute in <" << name << ">";
                const size_t close = xml.find('"', i + 2);
                // A value may hold neither '<' nor any '&', so even an escaped &amp; inside an
                // attribute is rejected; the check is stricter than XML there.
                if (close == std::string::npos ||
                    xml.substr(i + 2, close - i - 2).find_first_of("<&") != std::string::npos)
                    return ::testing::AssertionFailure() << "bad value in <" << name << ">";
                i = close + 1;
            }
        } else {
            if (open.empty() && !isspace(static_cast<unsigned char>(c)))
                return ::testing::AssertionFailure() << "text outside the root at " << i;
            i++;
        }
    }
    if (!open.empty())
        return ::testing::AssertionFailure() << "<" << open.back() << "> not closed";
    if (roots != 1)
        return ::testing::AssertionFailure() << "no root element";
    return ::testing::AssertionSuccess();
}

struct SpreadCase {
    std::vector<double> samples;
    double median, p10, p90;
};

TEST(BenchSpread, InterpolatesBetweenSortedSamples) {
    // A percentile lies at position p * (n - 1) in the sorted samples, with linear interpolation
    // in between. For 1 to 5 the 10th sits at 0.4, giving 1.4, and the 90th at 3.6, giving 4.6;
    // with eleven samples both fall exactly on one, 20 and 100.
    const SpreadCase cases[] = {
        {{7}, 7, 7, 7},
        {{4, 2}, 3, 2.2, 3.8},
        {{5, 1, 3, 2, 4}, 3, 1.4, 4.6},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 60, 20, 100},
    };
    for (const SpreadCase& c : cases) {
        const Spread s = spreadOf(c.samples);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.p10, c.p10);
        EXPECT_DOUBLE_EQ(s.p90, c.p90);
    }
    EXPECT_TRUE(std::isnan(spreadOf({}).median));
}

TEST(BenchCsv, HeaderStartsWithTheFixedColumnsThenThreePerPassThenCpuAndFragments) {
    const std::vector<std::string> header = fields(csvHeader());
    const std::vector<std::string> fixed = {"state",     "method", "model",  "kind",
                                            "lights",    "width",  "height", "frames",
                                            "median_ms", "p10_ms", "p90_ms"};
    // ASSERT rather than EXPECT, because the fixed indices below would run past a shorter header.
    // With the eight passes those indices imply, the sum is 11 + 24 + 3 + 2 + 1 = 41 columns.
    ASSERT_EQ(header.size(), fixed.size() + 3 * numFramePasses + 3 + 2 + 1);
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + fixed.size()), fixed);
    // The median of pass p stands at column 11 + 3 * p, followed by its 10th and 90th percentile:
    // lighting is pass 3 and so starts at 20, light assignment is pass 7 and starts at 32, ending
    // at 34.
    EXPECT_EQ(header[11], "animation_ms");
    EXPECT_EQ(header[12], "animation_p10_ms");
    EXPECT_EQ(header[13], "animation_p90_ms");
    EXPECT_EQ(header[20], "lighting_ms");
    EXPECT_EQ(header[25], "sprites_p90_ms");
    EXPECT_EQ(header[26], "depth_prepass_ms");
    EXPECT_EQ(header[29], "tile_depths_ms");
    EXPECT_EQ(header[32], "light_assignment_ms");
    EXPECT_EQ(header[34], "light_assignment_p90_ms");
    EXPECT_EQ(
        std::vector<std::string>(header.begin() + 35, header.end() - 1),
        (std::vector<std::string>{"main_cpu_ms", "main_cpu_p10_ms", "main_cpu_p90_ms",
                                  "lighting_fragments_per_pixel", "objects_fragments_per_pixel"}));
    EXPECT_EQ(header.back(), "pass_timing");
}

TEST(BenchCsv, RowHoldsTheStateItsAxesAndMilliseconds) {
    const std::vector<std::string> row =
        fields(csvRow(measurement("DeferCookTorranceSpot", 250, 12.5, true)));
    ASSERT_EQ(row.size(), fields(csvHeader()).size());
    EXPECT_EQ(
        std::vector<std::string>(row.begin(), row.begin() + 11),
        (std::vector<std::string>{"DeferCookTorranceSpot", "deferred", "Cook-Torrance", "Spot",
                                  "250", "320", "180", "5", "12.500", "11.250", "15.000"}));
    EXPECT_EQ(row[11], "1.000");
    EXPECT_EQ(row[20], "4.000"); // lighting, the fourth pass
    EXPECT_EQ(std::vector<std::string>(row.begin() + 35, row.end() - 1),
              (std::vector<std::string>{"3.125", "2.500", "3.750", "2.500", "1.250"}));
    EXPECT_EQ(row.back(), "queries");
}

TEST(BenchCsv, PassColumnsStayEmptyWithoutTimerQueriesTheCpuTimeAndFragmentsDoNot) {
    const std::vector<std::string> row = fields(csvRow(measurement("TradPhongLocal", 0, 3, false)));
    ASSERT_EQ(row.size(), fields(csvHeader()).size());
    EXPECT_EQ(row[1], "traditional");
    for (size_t i = 11; i < row.size(); i++) {
        // From column 11 on, just the CPU times and fragment counts are filled without pass
        // timing. The last column, pass_timing, has to be empty too, though the record carries the
        // text "queries".
        const bool counted = i >= 35 && i < 40;
        EXPECT_EQ(row[i].empty(), !counted) << i << ": " << row[i];
    }
    EXPECT_EQ(row[35], "0.750");
}

TEST(BenchCsv, Fps55RowMatchesItsHeader) {
    // A state too slow even without lights: the light column reads 0, just as it would for a state
    // that manages exactly none, and the "no" in the last column tells the two apart.
    const Fps55Result r{stateCalled("DeferGoochLocal"), 1280, 720, 5, 0, 250.0, 250.0, false};
    const std::vector<std::string> header = fields(fps55CsvHeader());
    const std::vector<std::string> row = fields(fps55CsvRow(r));
    ASSERT_EQ(row.size(), header.size());
    EXPECT_EQ(header[7], "lights_at_55fps");
    EXPECT_EQ(row[0], "DeferGoochLocal");
    EXPECT_EQ(row[7], "0");
    EXPECT_EQ(row.back(), "no");
}

// Frame time models and the light count the search must find under 1000/55 = 18.18 ms.
struct Fps55Case {
    double zeroMs, msPerLight;
    int lights;
    bool fastEnough;
};

TEST(BenchFps55, BisectsToTheLastLightCountUnderTheLimit) {
    // The limits are tight on both sides: 163 lights give 18.15 ms and 164 give 18.2, while 0.001
    // ms a light puts 181 at 18.181 and 182 at 18.182 around a limit of 18.1818. A cost of zero
    // per light ends at 500, the most the search tries.
    const Fps55Case cases[] = {
        {10, 0.05, 163, true},                       // 10 + 0.05 n < 18.18 up to n = 163
        {18, 0.001, 181, true}, {1, 0.0, 500, true}, // never too slow
        {5, 100, 0, true},                           // one light is already too slow
        {25, 0.0, 0, false},                         // even no lights are too slow
    };
    for (const Fps55Case& c : cases) {
        Fps55Result r{stateCalled("DeferPhongLocal"), 1280, 720, 5, -1, 0, 0, false};
        int probes = 0;
        findLightsAt55(
            [&](int lights) {
                probes++;
                return c.zeroMs + c.msPerLight * lights;
            },
            r);
        EXPECT_EQ(r.lights, c.lights) << c.zeroMs << " + " << c.msPerLight << " n";
        EXPECT_EQ(r.fastEnough, c.fastEnough);
        EXPECT_DOUBLE_EQ(r.zeroLightsMs, c.zeroMs);
        // medianMs belongs to the light count that was found, not to the last probe, which may
        // have been one that was too slow.
        EXPECT_DOUBLE_EQ(r.medianMs, c.zeroMs + c.msPerLight * r.lights);
        EXPECT_LE(probes, 11); // 0, 500, then at most 9 halvings of 500
    }
}

TEST(BenchChart, IsWellFormedSvgWithALinePerMeasuredState) {
    std::vector<Measurement> ms;
    // Three states over two panels: traditional and deferred share the one for Phong with local
    // lights, Gooch with spot lights has its own. That leaves one line for each state and ten
    // panels without data.
    for (int lights : {0, 100, 500}) {
        ms.push_back(measurement("TradPhongLocal", lights, 100 + 10 * lights, true));
        ms.push_back(measurement("DeferPhongLocal", lights, 50 + lights * 0.1, true));
        ms.push_back(measurement("DeferGoochSpot", lights, 60, true));
    }
    const std::string svg = svgChart(ms, "320x180 <llvmpipe> & more");
    EXPECT_TRUE(wellFormedXml(svg));
    EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("&lt;llvmpipe&gt; &amp; more"), std::string::npos);
    size_t lines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        lines++;
    EXPECT_EQ(lines, 3u);
    size_t empty = 0;
    for (size_t at = svg.find("not measured"); at != std::string::npos;
         at = svg.find("not measured", at + 1))
        empty++;
    EXPECT_EQ(empty, 10u); // 12 panels, 2 with data
    // An empty list of measurements still has to give a valid chart. The two texts after it are
    // broken on purpose, one by crossed closing tags and one by a bare '&' in an attribute, to
    // show that the checker can fail.
    EXPECT_TRUE(wellFormedXml(svgChart({}, "nothing")));
    EXPECT_FALSE(wellFormedXml("<svg><g></svg></g>"));
    EXPECT_FALSE(wellFormedXml("<svg a=\"1 & 2\"/>"));
}

// The chart read back as a viewer reads it: in each panel (found by its title) a line per
// method (found by the legend's colours), whose points lie left to right at the ticks of the
// measured light counts and at the height of the median on the time axis (placed by its labels
// and the 55 fps line).
TEST(BenchChart, LinesRunThroughTheMediansAtTheirLightCounts) {
    struct Point {
        const char* state;
        int lights;
        double median;
    };
    // Light counts out of order; the spread is no fixed ratio of the median, and wide.
    const Point points[] = {
        {"TradPhongLocal", 500, 900}, {"TradPhongLocal", 0, 15},    {"TradPhongLocal", 100, 200},
        {"DeferPhongLocal", 100, 22}, {"DeferPhongLocal", 500, 32}, {"DeferPhongLocal", 0, 23},
        {"DeferGoochSpot", 250, 60},  {"DeferGoochSpot", 5, 40},    {"TiledPhongLocal", 0, 16},
        {"TiledPhongLocal", 500, 24}, {"TiledPhongLocal", 100, 18},
    };
    std::vector<Measurement> ms;
    for (const Point& p : points) {
        ms.push_back(measurement(p.state, p.lights, p.median, true));
        // Replaces the fixed-ratio spread. At 500 lights the traditional state gets 900 with 450
        // and 3200 around it, so a line drawn through a percentile instead of the median lands far
        // from the expected height.
        ms.back().frame = {p.median, p.median * 0.5, p.median * 3 + p.lights};
    }
    const std::string svg = svgChart(ms, "chart");
    const auto number = [](const std::string& text) { return std::stod(text); };

    std::map<std::string, ShadingMethod> methodOfColour;
    const std::regex legend("<line [^>]*stroke=\"(#[0-9a-fA-F]{6})\" stroke-width=\"2\"/>\\s*"
                            "<text[^>]*>(traditional|deferred|tiled forward)</text>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), legend), end; it != end; ++it)
        methodOfColour[(*it)[1]] = (*it)[2] == "deferred"        ? ShadingMethod::Deferred
                                   : (*it)[2] == "tiled forward" ? ShadingMethod::Tiled
                                                                 : ShadingMethod::Traditional;
    ASSERT_EQ(methodOfColour.size(), 3u);

    const char* const kindTitles[] = {"local point lights", "spot lights", "global point lights"};
    int linesChecked = 0;
    for (size_t start = svg.find("<g>"); start != std::string::npos;
         start = svg.find("<g>", start + 1)) {
        const std::string panel = svg.substr(start, svg.find("</g>", start) - start);
        std::smatch title;
        ASSERT_TRUE(
            std::regex_search(panel, title, std::regex("font-weight=\"bold\">([^<]*)</text>")));
        const ShadingStateInfo* inPanel[3] = {nullptr, nullptr, nullptr};
        for (const ShadingStateInfo& state : shadingStateTable)
            if (title[1] ==
                std::string(modelTitle(state.model)) + ", " + kindTitles[int(state.kind)])
                inPanel[int(state.method)] = &state;
        ASSERT_TRUE(inPanel[0] && inPanel[1] && inPanel[2]) << title[1];

        // The axes: light counts by their ticks, times by two decade labels and the 55 fps line.
        std::map<int, double> tickX;
        const std::regex tick("<text x=\"([-\\d.]+)\" y=\"[-\\d.]+\" text-anchor=\"middle\"[^>]*>"
                              "(\\d+)</text>");
        for (std::sregex_iterator it(panel.begin(), panel.end(), tick), end; it != end; ++it)
            tickX[std::stoi((*it)[2])] = number((*it)[1]);
        std::map<double, double> labelY;
        const std::regex label("<text x=\"[-\\d.]+\" y=\"([-\\d.]+)\" text-anchor=\"end\"[^>]*>"
                               "([\\d.]+)</text>");
        for (std::sregex_iterator it(panel.begin(), panel.end(), label), end; it != end; ++it)
            labelY[number((*it)[2])] = number((*it)[1]);
        ASSERT_TRUE(labelY.count(10) && labelY.count(100)) << title[1];
        // SVG's y grows downwards, so 10 ms has the larger y when longer times stand higher, and
        // the difference is positive.
        const double perDecade = labelY[10] - labelY[100];
        ASSERT_GT(perDecade, 20) << "longer times higher up, " << title[1];
        std::smatch fps55;
        ASSERT_TRUE(
            std::regex_search(panel, fps55, std::regex("y1=\"([-\\d.]+)\"[^>]*><title>55 fps")));
        // Maps a time to its y on the logarithmic axis. The labels serve just for their distance,
        // so a constant shift of their text cancels out; the height itself comes from the 55 fps
        // line. 200 ms is 11 times the 18.18 ms of that line and so lies log10(11) = 1.04 decades
        // above it.
        const auto yOf = [&](double msValue) {
            return number(fps55[1]) - perDecade * (std::log10(msValue) - std::log10(fps55FrameMs));
        };

        const std::regex polyline(
            "<polyline points=\"([^\"]*)\" fill=\"none\" stroke=\"(#[^\"]+)\"");
        for (std::sregex_iterator it(panel.begin(), panel.end(), polyline), end; it != end; ++it) {
            ASSERT_TRUE(methodOfColour.count((*it)[2])) << (*it)[2];
            const ShadingStateInfo& state = *inPanel[int(methodOfColour[(*it)[2]])];
            std::vector<const Point*> expected;
            for (const Point& p : points)
                if (state.name == std::string(p.state))
                    expected.push_back(&p);
            std::sort(expected.begin(), expected.end(),
                      [](const Point* a, const Point* b) { return a->lights < b->lights; });
            std::istringstream coordinates((*it)[1].str());
            std::vector<std::pair<double, double>> drawn;
            double x, y;
            char comma;
            while (coordinates >> x >> comma >> y)
                drawn.emplace_back(x, y);
            ASSERT_EQ(drawn.size(), expected.size()) << state.name;
            for (size_t i = 0; i < drawn.size(); i++) {
                ASSERT_TRUE(tickX.count(expected[i]->lights)) << expected[i]->lights;
                EXPECT_NEAR(drawn[i].first, tickX[expected[i]->lights], 0.11)
                    << state.name << " at " << expected[i]->lights << " lights";
                EXPECT_NEAR(drawn[i].second, yOf(expected[i]->median), 0.15)
                    << state.name << " at " << expected[i]->lights << " lights";
            }
            linesChecked++;
        }
    }
    // Phong with local lights has three lines and Gooch with spot lights one. Without this count
    // the test would pass if the polyline pattern matched nothing.
    EXPECT_EQ(linesChecked, 4);
}

// Each expectation says in words whether it was met, on both sides of its bound, and the
// summary counts them.
TEST(BenchSummary, MarksEveryExpectationOfDeferredLocalLightsMetOrNotMet) {
    // Worked out: 150 / 100 = 1.50 and 3000 / 150 = 20 meet their bounds, 128 / 50 = 2.56 exceeds
    // 2, and 1279 / 128 = 9.99 falls just short of 10. The lighting pass is 4.0 ms in each record,
    // 2.7% of 150 ms, printed as 3%.
    const std::vector<Measurement> ms = {
        measurement("DeferPhongLocal", 0, 100, true),
        measurement("DeferPhongLocal", 500, 150, true),
        measurement("TradPhongLocal", 500, 3000, true),
        measurement("DeferCookTorranceLocal", 0, 50, true),
        measurement("DeferCookTorranceLocal", 500, 128, true),
        measurement("TradCookTorranceLocal", 500, 1279, true),
    };
    const std::string text = summaryTable(ms, {});
    for (const char* line : {
             "  DeferPhongLocal with 500 lights takes 1.50 times as long as with 0 lights "
             "(expected at most 2 times): met\n",
             "  DeferPhongLocal is 20.00 times as fast as TradPhongLocal at 500 lights "
             "(expected at least 10 times): met\n",
             "  DeferCookTorranceLocal with 500 lights takes 2.56 times as long as with 0 lights "
             "(expected at most 2 times): not met\n",
             "  DeferCookTorranceLocal is 9.99 times as fast as TradCookTorranceLocal at 500 "
             "lights (expected at least 10 times): not met\n",
             "  Expectations met: 2 of 4\n",
             "  DeferPhongLocal: the lighting pass takes 4.0 ms of the 150.0 ms frame (3%)\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST(BenchSummary, GridsHowManyTimesAsFastDeferredAndTiledAreAtEachLightCount) {
    // At 500 lights the ratios are 400 / 20 = 20 for tiled and 400 / 25 = 16 for deferred, and 25
    // / 20 = 1.25 between the two. No deferred state is measured at 0 lights, so each ratio that
    // needs it prints as a dash.
    const std::vector<Measurement> ms = {
        measurement("TiledPhongSpot", 0, 12, true),   measurement("TradPhongSpot", 0, 10, true),
        measurement("TiledPhongSpot", 500, 20, true), measurement("TradPhongSpot", 500, 400, true),
        measurement("DeferPhongSpot", 500, 25, true),
    };
    const std::string text = summaryTable(ms, {});
    const std::string expected =
        "Times as fast as traditional shading (the traditional state's frame time over this "
        "one's; above 1: faster, below 1: slower)\n"
        "state                       0 lights  500 lights\n"
        "TiledPhongSpot                  0.83       20.00\n"
        "DeferPhongSpot                     -       16.00\n"
        "Tiled forward shading: times as fast as deferred shading (above 1: faster, below 1: "
        "slower)\n"
        "state                       0 lights  500 lights\n"
        "TiledPhongSpot                     -        1.25\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// 320 x 180 = 57600 pixels. Local: 2 fragments a pixel more cost 4.608 ms more, 40 ns each;
// global: 100 more cost 230.4 ms more, 40 ns each too.
TEST(BenchSummary, CostsTheLitFragmentsBeyondTheFewestLights) {
    const auto lit = [](const char* state, int lights, double lightingMs, double fragments) {
        Measurement m = measurement(state, lights, 100, true);
        m.passes[int(FramePass::Lighting)] = {lightingMs, lightingMs, lightingMs};
        m.lightingFragments = {fragments, fragments, fragments};
        return m;
    };
    // The record at 5 lights is the baseline that gets subtracted for its state. The Cook-Torrance
    // pair has 6 fragments per pixel at both counts, so its cost would be a division by zero.
    const std::vector<Measurement> ms = {
        lit("DeferPhongLocal", 5, 10, 1.0),          lit("DeferPhongLocal", 500, 14.608, 3.0),
        lit("DeferPhongGlobal", 5, 100, 6.0),        lit("DeferPhongGlobal", 500, 330.4, 106.0),
        lit("DeferCookTorranceGlobal", 5, 100, 6.0), lit("DeferCookTorranceGlobal", 100, 100, 6.0),
    };
    const std::string text = summaryTable(ms, {});
    EXPECT_NE(
        text.find(
            "DeferPhongLocal at 500 lights: 40.0 ns, 1.00 times as much as in DeferPhongGlobal\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("DeferPhongGlobal at 500 lights: 40.0 ns\n"), std::string::npos) << text;
    // No more fragments: no cost to give.
    EXPECT_EQ(text.find("DeferCookTorranceGlobal at 100"), std::string::npos) << text;
    EXPECT_TRUE(std::isnan(nsPerLitFragment(ms[0], measurement("DeferPhongLocal", 500, 1, false))));
}

TEST(BenchSummary, GridsTheFrameTimeThenTheMainThreadsCpuTime) {
    // The deferred state lacks 100 lights, which prints as a dash in both grids, and it is the one
    // state with a 55 fps result, so the other row ends early. CPU medians are a quarter of the
    // frame's: 10, 200 and 15.
    const std::vector<Measurement> ms = {
        measurement("TradPhongLocal", 0, 40, true),
        measurement("TradPhongLocal", 100, 800, true),
        measurement("DeferPhongLocal", 0, 60, false),
    };
    Fps55Result fps55{stateCalled("DeferPhongLocal"), 320, 180, 5, 0, 60, 60, false};
    const std::string text = summaryTable(ms, {fps55});
    const std::string expected =
        "Median frame time in ms at 320x180\n"
        "state                       0 lights  100 lights  lights@55fps\n"
        "TradPhongLocal                  40.0       800.0\n"
        "DeferPhongLocal                 60.0           -  0 (0 lights too slow)\n"
        "Median CPU time of the main thread per frame in ms at 320x180\n"
        "state                       0 lights  100 lights\n"
        "TradPhongLocal                  10.0       200.0\n"
        "DeferPhongLocal                 15.0           -\n";
    // Compares the start of the text and not just its presence, so these two grids have to come
    // first and in this order.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

} // namespace
} // namespace bench
