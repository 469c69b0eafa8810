// The benchmark's three charts as a reader sees them: rendered to PNG by rsvg-convert, then
// read pixel by pixel for the marks each one must show. The pictures are kept in the test
// output folder to look at.
#include "BenchReport.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>

namespace bench {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb colourOf(const std::string& hex) {
    const long v = std::stol(hex.substr(1), nullptr, 16);
    return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Pixels of `colour` (within 6 per channel) in the rectangle.
    int count(const Rgb& colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); y++)
            for (int x = std::max(x0, 0); x < std::min(x1, width); x++) {
                const Rgb c = at(x, y);
                n += std::abs(c.r - colour.r) <= 6 && std::abs(c.g - colour.g) <= 6 &&
                     std::abs(c.b - colour.b) <= 6;
            }
        return n;
    }
    // Grey pixels (no hue) darker than the grid lines.
    int grey(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); y++)
            for (int x = std::max(x0, 0); x < std::min(x1, width); x++) {
                const Rgb c = at(x, y);
                n += c.r < 200 && std::abs(c.r - c.g) < 4 && std::abs(c.g - c.b) < 4;
            }
        return n;
    }
    // Pixels of text: darker than any fill or grid line of the charts.
    int dark(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); y++)
            for (int x = std::max(x0, 0); x < std::min(x1, width); x++) {
                const Rgb c = at(x, y);
                n += c.r + c.g + c.b < 3 * 170;
            }
        return n;
    }
};

bool haveRsvg() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

// Writes the SVG under the test output folder, renders it, and reads the PNG back; the
// renderer's exit code must be 0 and the picture as large as the SVG says.
Picture render(const std::string& svg, const std::string& name) {
    const fs::path folder = fs::path(SHADING_TEST_OUTPUT_DIR) / "bench_charts";
    fs::create_directories(folder);
    const fs::path svgPath = folder / (name + ".svg"), pngPath = folder / (name + ".png");
    std::ofstream(svgPath) << svg;
    fs::remove(pngPath);
    const std::string command =
        "rsvg-convert -o '" + pngPath.string() + "' '" + svgPath.string() + "'";
    Picture picture;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    int channels = 0;
    unsigned char* data =
        stbi_load(pngPath.string().c_str(), &picture.width, &picture.height, &channels, 3);
    EXPECT_TRUE(data) << pngPath;
    if (!data)
        return picture;
    picture.rgb.assign(data, data + size_t(picture.width) * picture.height * 3);
    stbi_image_free(data);
    std::smatch size;
    EXPECT_TRUE(
        std::regex_search(svg, size, std::regex("<svg [^>]*width=\"(\\d+)\" height=\"(\\d+)\"")));
    EXPECT_EQ(picture.width, std::stoi(size[1])) << name;
    EXPECT_EQ(picture.height, std::stoi(size[2])) << name;
    std::cout << "rendered " << pngPath.string() << "\n";
    return picture;
}

// Every state at the light counts the benchmark runs by default. At 500 lights each method's
// passes take the shares below of the frame, each wide enough to see; the rest of the frame is
// outside the passes.
const int runLights[] = {0, 100, 250, 500};
struct Share {
    FramePass pass;
    double share;
};
const std::vector<Share> passShares[] = {
    {{FramePass::Animation, 0.05},
     {FramePass::Activate, 0.05},
     {FramePass::DepthPrepass, 0.15},
     {FramePass::Objects, 0.6},
     {FramePass::Sprites, 0.1}},
    {{FramePass::Animation, 0.05},
     {FramePass::Activate, 0.05},
     {FramePass::TileDepths, 0.1},
     {FramePass::Objects, 0.3},
     {FramePass::Lighting, 0.4},
     {FramePass::Sprites, 0.05}},
    {{FramePass::Animation, 0.05},
     {FramePass::Activate, 0.05},
     {FramePass::DepthPrepass, 0.1},
     {FramePass::TileDepths, 0.1},
     {FramePass::LightAssignment, 0.1},
     {FramePass::Objects, 0.45},
     {FramePass::Sprites, 0.1}},
};

// Global lights cost each method about as much as a traditional frame: twice and half that
// keep the lines apart.
double frameMs(const ShadingStateInfo& s, int lights) {
    const double traditional = 40 + 8.0 * lights + int(s.model);
    if (s.method == ShadingMethod::Traditional)
        return traditional;
    if (s.kind == LightKind::Global)
        return traditional * (s.method == ShadingMethod::Deferred ? 2 : 0.5);
    return (s.method == ShadingMethod::Deferred ? 50 : 30) + 0.05 * lights + int(s.model);
}

std::string fixed1(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::vector<Measurement> fullRun() {
    std::vector<Measurement> run;
    for (const ShadingStateInfo& s : shadingStateTable)
        for (int lights : runLights) {
            const double ms = frameMs(s, lights);
            Measurement m{s,    lights,   1280, 720,       9,         {ms, ms * 0.9, ms * 1.1},
                          true, "finish", {},   {5, 5, 5}, {2, 2, 2}, {1, 1, 1}};
            for (Spread& pass : m.passes)
                pass = {0, 0, 0};
            for (const Share& share : passShares[int(s.method)])
                m.passes[int(share.pass)] = {ms * share.share, ms * share.share, ms * share.share};
            run.push_back(m);
        }
    return run;
}

// The panels of a grid chart, by their framed background.
struct Panel {
    int x, y, w, h;
};
std::vector<Panel> panelsOf(const std::string& svg) {
    std::vector<Panel> panels;
    const std::regex frame(
        "<rect x=\"([\\d.]+)\" y=\"([\\d.]+)\" width=\"(\\d+)\" height=\"(\\d+)\" "
        "fill=\"#fafafa\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), frame), end; it != end; ++it)
        panels.push_back({int(std::stod((*it)[1])), int(std::stod((*it)[2])), std::stoi((*it)[3]),
                          std::stoi((*it)[4])});
    return panels;
}

// The legend's line colour per method name.
std::map<std::string, Rgb> lineLegend(const std::string& svg) {
    std::map<std::string, Rgb> colours;
    const std::regex legend(
        "<line [^>]*stroke=\"(#[0-9a-fA-F]{6})\"[^>]*/>\\s*<text[^>]*>([^<]+)</text>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), legend), end; it != end; ++it)
        colours[(*it)[2]] = colourOf((*it)[1]);
    return colours;
}

// Each panel shows its labelled axes: text left of it (times or speed-ups) and under it (light
// counts), in the SVG and in the picture.
void expectTickLabels(const std::string& svg, const Picture& picture,
                      const std::vector<Panel>& panels) {
    size_t at = 0;
    for (const Panel& p : panels) {
        const size_t start = svg.rfind("<g>", svg.find("fill=\"#fafafa\"", at));
        const size_t end = svg.find("</g>", start);
        at = end;
        const std::string panel = svg.substr(start, end - start);
        const std::regex label("text-anchor=\"end\"[^>]*>[\\d.]+</text>");
        EXPECT_GE(std::distance(std::sregex_iterator(panel.begin(), panel.end(), label),
                                std::sregex_iterator()),
                  5)
            << "panel at " << p.x << "," << p.y;
        for (int lights : runLights)
            EXPECT_NE(panel.find("text-anchor=\"middle\" fill=\"#555\" font-size=\"9\">" +
                                 std::to_string(lights) + "</text>"),
                      std::string::npos)
                << lights << " in panel at " << p.x << "," << p.y;
        EXPECT_GT(picture.dark(p.x - 30, p.y, p.x - 2, p.y + p.h), 60)
            << "no labels left of the panel at " << p.x << "," << p.y;
        EXPECT_GT(picture.dark(p.x - 8, p.y + p.h + 3, p.x + p.w + 8, p.y + p.h + 18), 40)
            << "no labels under the panel at " << p.x << "," << p.y;
    }
}

class BenchChartImage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveRsvg())
            GTEST_SKIP() << "rsvg-convert (Debian's librsvg2-bin) is not installed";
    }
    const std::vector<Measurement> run = fullRun();
};

TEST_F(BenchChartImage, FrameTimesShowEveryMethodInEveryPanelWithLabelledAxes) {
    const std::string svg = svgChart(run, "1280x720, synthetic");
    const Picture picture = render(svg, "chart");
    ASSERT_FALSE(picture.rgb.empty());
    const std::vector<Panel> panels = panelsOf(svg);
    ASSERT_EQ(panels.size(), 12u);
    const std::map<std::string, Rgb> legend = lineLegend(svg);
    for (const char* method : {"traditional", "deferred", "tiled forward"}) {
        ASSERT_TRUE(legend.count(method)) << method;
        for (const Panel& p : panels)
            EXPECT_GT(picture.count(legend.at(method), p.x, p.y, p.x + p.w, p.y + p.h), 200)
                << method << " in the panel at " << p.x << "," << p.y;
    }
    // The three methods' colours are far apart.
    const Rgb a = legend.at("traditional"), b = legend.at("deferred"),
              c = legend.at("tiled forward");
    for (const auto& [x, y] : {std::pair{a, b}, {a, c}, {b, c}})
        EXPECT_GT(std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b), 120);
    expectTickLabels(svg, picture, panels);
}

// Where the deferred and tiled lines cross each light count's tick, they stand as high as
// the traditional frame time over theirs, on the axis placed by the 1x line and the labels.
TEST_F(BenchChartImage, SpeedupsStandAtTheRatioOfTheMediansAboveTheOneTimesLine) {
    const std::string svg = svgSpeedupChart(run, "1280x720, synthetic");
    const Picture picture = render(svg, "speedup");
    ASSERT_FALSE(picture.rgb.empty());
    const std::vector<Panel> panels = panelsOf(svg);
    ASSERT_EQ(panels.size(), 12u);
    const std::map<std::string, Rgb> legend = lineLegend(svg);
    ASSERT_TRUE(legend.count("deferred") && legend.count("tiled forward") &&
                legend.count("1x: as fast as traditional"));
    EXPECT_FALSE(legend.count("traditional"));
    expectTickLabels(svg, picture, panels);

    std::smatch one, ten;
    ASSERT_TRUE(std::regex_search(svg, one, std::regex("y1=\"([\\d.]+)\"[^>]*><title>1x")));
    ASSERT_TRUE(std::regex_search(
        svg, ten, std::regex("y=\"([\\d.]+)\" text-anchor=\"end\"[^>]*>10</text>")));
    std::smatch oneLabel;
    ASSERT_TRUE(std::regex_search(svg, oneLabel,
                                  std::regex("y=\"([\\d.]+)\" text-anchor=\"end\"[^>]*>1</text>")));
    const double perDecade = std::stod(oneLabel[1]) - std::stod(ten[1]);
    ASSERT_GT(perDecade, 20);
    const Rgb red = colourOf("#c0392b");
    for (size_t i = 0; i < panels.size(); i++) {
        const Panel& p = panels[i];
        const IlluminationModel model = illuminationModels[i % 4];
        const LightKind kind = i / 4 == 0   ? LightKind::Local
                               : i / 4 == 1 ? LightKind::Global
                                            : LightKind::Spot;
        EXPECT_EQ(picture.count(red, p.x, p.y, p.x + p.w, p.y + p.h), 0);
        // The dashed 1x line: the only grey in a panel darker than its grid.
        EXPECT_GT(picture.grey(p.x + 1, p.y + 1, p.x + p.w - 1, p.y + p.h - 1), 100)
            << "no 1x line in the panel at " << p.x << "," << p.y;
        for (ShadingMethod method : {ShadingMethod::Deferred, ShadingMethod::Tiled}) {
            const Rgb colour =
                legend.at(method == ShadingMethod::Deferred ? "deferred" : "tiled forward");
            const ShadingStateInfo& s = shadingStateTable[shadingStateIndex(method, model, kind)];
            const ShadingStateInfo& t =
                shadingStateTable[shadingStateIndex(ShadingMethod::Traditional, model, kind)];
            for (int lights : runLights) {
                const double speedup = frameMs(t, lights) / frameMs(s, lights);
                // The axes sit alike in every panel: the first panel's, moved to this one.
                const double y =
                    std::stod(one[1]) + (p.y - panels[0].y) - perDecade * std::log10(speedup);
                const int x = int(std::lround(p.x + double(lights) / 500 * p.w));
                EXPECT_GT(picture.count(colour, x - 1, int(y) - 1, x + 2, int(y) + 3), 3)
                    << s.name << " at " << lights << " lights: " << speedup << " times at y " << y;
            }
        }
    }
}

// Read along each state's bar: its passes' colours in the order a frame runs them, then the
// rest of the frame, every bar as long as the others (each is the whole frame).
TEST_F(BenchChartImage, PassBarsSplitEveryStatesFrameIntoItsPassesInFrameOrder) {
    const std::string svg = svgPassChart(run, "1280x720, synthetic");
    const Picture picture = render(svg, "passes");
    ASSERT_FALSE(picture.rgb.empty());
    std::map<std::string, Rgb> swatches;
    const std::regex swatch("<rect x=\"\\d+\" y=\"\\d+\" width=\"14\" height=\"12\" "
                            "fill=\"(#[0-9a-fA-F]{6})\"/>\\s*<text[^>]*>([^<]+)</text>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), swatch), end; it != end; ++it)
        swatches[(*it)[2]] = colourOf((*it)[1]);
    const std::map<FramePass, std::string> passTitles = {
        {FramePass::Animation, "light animation"},   {FramePass::Activate, "state activation"},
        {FramePass::DepthPrepass, "depth pre-pass"}, {FramePass::TileDepths, "tile depths"},
        {FramePass::LightAssignment, "light lists"}, {FramePass::Objects, "objects"},
        {FramePass::Lighting, "lighting"},           {FramePass::Sprites, "light sprites"}};
    ASSERT_EQ(swatches.size(), passTitles.size() + 1) << "a swatch per pass and the rest";
    const FramePass frameOrder[] = {FramePass::Animation,       FramePass::Activate,
                                    FramePass::DepthPrepass,    FramePass::TileDepths,
                                    FramePass::LightAssignment, FramePass::Objects,
                                    FramePass::Lighting,        FramePass::Sprites};

    // The bars start at the share axis's 0%, right of the states' names.
    std::smatch zero;
    ASSERT_TRUE(std::regex_search(svg, zero, std::regex("<text x=\"([\\d.]+)\"[^>]*>0%</text>")));
    const int barLeft = int(std::stod(zero[1])) - 2;
    int rows = 0, barStart = -1, barEnd = -1;
    for (const ShadingStateInfo& s : shadingStateTable) {
        std::smatch label;
        ASSERT_TRUE(std::regex_search(
            svg, label,
            std::regex("<text x=\"\\d+\" y=\"([\\d.]+)\">" + std::string(s.name) + "</text>")))
            << s.name;
        const int y = int(std::lround(std::stod(label[1]) - 4));
        // The runs of swatch colours along the bar's middle; text on a segment, and the
        // blended pixels at a segment's edges, interrupt none.
        std::vector<std::string> runs;
        int first = -1, last = -1;
        for (int x = barLeft; x < picture.width; x++)
            for (const auto& [name, colour] : swatches)
                if (picture.at(x, y) == colour) {
                    if (runs.empty() || runs.back() != name)
                        runs.push_back(name);
                    first = first < 0 ? x : first;
                    last = x;
                }
        std::vector<std::string> expected;
        for (FramePass pass : frameOrder)
            for (const Share& share : passShares[int(s.method)])
                if (share.pass == pass)
                    expected.push_back(passTitles.at(pass));
        expected.push_back("outside the passes");
        EXPECT_EQ(runs, expected) << s.name;
        if (barStart < 0)
            barStart = first, barEnd = last;
        EXPECT_NEAR(first, barStart, 1) << s.name;
        EXPECT_NEAR(last, barEnd, 1) << s.name;
        // The frame's median beside the bar.
        EXPECT_NE(svg.find(">" + fixed1(frameMs(s, 500)) + " ms</text>"), std::string::npos)
            << s.name;
        rows++;
    }
    EXPECT_EQ(rows, 36);
    EXPECT_GT(barEnd - barStart, 600);
}

} // namespace
} // namespace bench
