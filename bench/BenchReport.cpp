/*
 * Turns the benchmark's measurements into its reports: CSV rows, SVG charts and a plain-text
 * summary. Samples are first condensed by spreadOf into a median with the 10th and 90th
 * percentiles; the report functions then look measurements up by state and light count and append
 * text to a string that they return, so nothing here draws or writes a file. NaN stands for "not
 * measured" throughout and ends up as an empty CSV cell, a dash in a table or a missing band in a
 * chart. The grid charts share one panel routine and one logarithmic axis per chart, while
 * findLightsAt55 drives measurements itself through a callback.
 */
#include "BenchReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace bench {

namespace {

// The marker for a value nobody measured. NaN compares unequal even to itself, so code must test
// for it with std::isnan, and a condition such as `value > 0` is false for it, which several loops
// below rely on to skip such values.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The pattern must consume exactly one double, so "%.1f", "%.0f" and "%g" fit but "%d" does not.
// snprintf cuts text longer than 63 characters rather than overrunning the buffer.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Milliseconds with microsecond resolution; empty when not measured.
std::string ms(double value) { return std::isnan(value) ? "" : format("%.3f", value); }

// Works character by character into a new string, so the ampersands it adds are not escaped again:
// "a<b & c" becomes "a&lt;b &amp; c". Single quotes pass through, which is fine as long as the
// attributes written here are delimited by double quotes.
std::string escapeXml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The state's columns of a CSV row: class name, method, model and light kind.
std::string stateColumns(const ShadingStateInfo& state) {
    // The fields are joined without CSV quoting, so a comma in one of these names would shift all
    // the later columns. Both kinds of CSV row begin with these four columns, and both headers
    // must name them in this order.
    return std::string(state.name) + "," + methodName(state.method) + "," +
           modelTitle(state.model) + "," + kindName(state.kind);
}

// A linear search that compares names by content and returns the first match, so of duplicate
// measurements the earliest counts. The result points into the caller's vector and holds only
// while that vector is unchanged; it is null when this state was not measured at this light count.
const Measurement* find(const std::vector<Measurement>& measurements, const std::string& state,
                        int lights) {
    for (const Measurement& m : measurements)
        if (m.state.name == state && m.lights == lights)
            return &m;
    return nullptr;
}

} // namespace

// The samples are taken by value because they get sorted, leaving the caller's order alone. A
// single sample yields the same number three times.
Spread spreadOf(std::vector<double> samples) {
    if (samples.empty())
        return {nan, nan, nan};
    // Percentiles are read off by position in the sorted samples, interpolating between
    // neighbours. For 1, 2, 3, 4 the median sits at position 0.5 * 3 = 1.5, giving 2.5; the 10th
    // percentile at 0.3 gives 1.3 and the 90th at 2.7 gives 3.7.
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction) {
        const double position = fraction * double(samples.size() - 1);
        const size_t below = static_cast<size_t>(std::floor(position));
        // With one sample `below` is already the last index, so the upper neighbour is held inside
        // the vector; the difference is then 0 and the sample itself comes out.
        const size_t above = std::min(below + 1, samples.size() - 1);
        return samples[below] + (samples[above] - samples[below]) * (position - double(below));
    };
    // The order is that of Spread's members as the empty case above fills them: median, then p10,
    // then p90.
    return {at(0.5), at(0.1), at(0.9)};
}

// The index is a pass's position in Measurement::passes, which csvRow walks in step with the names
// csvHeader takes from here. A new pass therefore needs its name at the same position; if
// numFramePasses grew alone, the extra entries would be null pointers.
const char* passName(int pass) {
    static const char* const names[numFramePasses] = {
        "animation", "activate",      "objects",     "lighting",
        "sprites",   "depth_prepass", "tile_depths", "light_assignment"};
    return names[pass];
}

// Finds the largest light count whose median frame time stays under fps55FrameMs by bisection,
// which presumes that more lights never make a frame faster. Each call of the callback may stand
// for a whole measurement, so the two ends are probed first and can settle the answer at once.
void findLightsAt55(const std::function<double(int)>& medianMsAt, Fps55Result& result) {
    result.lights = 0;
    result.medianMs = result.zeroLightsMs = medianMsAt(0);
    // Too slow even without lights leaves lights at 0 and fastEnough false, which tells this case
    // apart from a state that manages 0 lights and no more. A NaN median also lands here, as the
    // comparison is false for it.
    result.fastEnough = result.zeroLightsMs < fps55FrameMs;
    if (!result.fastEnough)
        return;
    // If the scene's full light count is fast enough there is nothing to bisect; otherwise it
    // becomes the first known count that is too slow, which the loop below needs as its upper end.
    const int most = sceneLights.maxLights;
    const double full = medianMsAt(most);
    if (full < fps55FrameMs) {
        result.lights = most;
        result.medianMs = full;
        return;
    }
    int fast = 0, slow = most; // fast enough at `fast`, too slow at `slow`
    // The loop narrows the gap until the two counts are neighbours. If 8 were the maximum and 5
    // the last fast count, it would try 4 (fast), 6 (slow) and 5 (fast), ending with fast = 5 and
    // slow = 6.
    while (slow - fast > 1) {
        const int middle = (fast + slow) / 2;
        const double median = medianMsAt(middle);
        if (median < fps55FrameMs) {
            fast = middle;
            // Updated only together with `fast`, so that the reported median belongs to the
            // reported light count and not to the last count tried. If no probe succeeds, the
            // median at 0 lights set at the start remains.
            result.medianMs = median;
        } else {
            slow = middle;
        }
    }
    result.lights = fast;
}

// The columns must match csvRow one for one: eleven fixed ones, three for each pass, then six
// more. A column added here without its value there would mislabel all the values after it.
std::string csvHeader() {
    std::string header =
        "state,method,model,kind,lights,width,height,frames,median_ms,p10_ms,p90_ms";
    // The median's column has the bare suffix "_ms", so the pass "objects" yields objects_ms,
    // objects_p10_ms and objects_p90_ms, the order in which csvRow writes each spread.
    for (int pass = 0; pass < numFramePasses; pass++)
        for (const char* suffix : {"_ms", "_p10_ms", "_p90_ms"})
            header += std::string(",") + passName(pass) + suffix;
    return header + ",main_cpu_ms,main_cpu_p10_ms,main_cpu_p90_ms,lighting_fragments_per_pixel,"
                    "objects_fragments_per_pixel,pass_timing";
}

// Values that were not measured become empty cells through ms(), so that a reader of the file does
// not mistake them for 0 ms and the number of columns stays the same in every row.
std::string csvRow(const Measurement& m) {
    std::string row = stateColumns(m.state) + "," + std::to_string(m.lights) + "," +
                      std::to_string(m.width) + "," + std::to_string(m.height) + "," +
                      std::to_string(m.frames) + "," + ms(m.frame.median) + "," + ms(m.frame.p10) +
                      "," + ms(m.frame.p90);
    for (const Spread& pass : m.passes) {
        // Without pass timing the contents of m.passes mean nothing, so NaN takes their place and
        // the cells stay empty. They are still written, because leaving them out would pull the
        // CPU columns to the left.
        const Spread shown = m.hasPasses ? pass : Spread{nan, nan, nan};
        row += "," + ms(shown.median) + "," + ms(shown.p10) + "," + ms(shown.p90);
    }
    row += "," + ms(m.cpu.median) + "," + ms(m.cpu.p10) + "," + ms(m.cpu.p90);
    // The fragment counts are per pixel, not times; ms() serves only for its three decimals and
    // its empty cell for NaN. Of their spreads only the median is reported.
    row += "," + ms(m.lightingFragments.median) + "," + ms(m.objectsFragments.median);
    // The way the passes were timed is named only where passes were timed, so an empty last cell
    // goes with empty pass columns.
    return row + "," + (m.hasPasses ? m.passTiming : "");
}

// Kept next to fps55CsvRow because the two must list the same eleven columns in the same order.
std::string fps55CsvHeader() {
    return "state,method,model,kind,width,height,frames,lights_at_55fps,median_ms,"
           "zero_lights_median_ms,zero_lights_fast_enough";
}

// median_ms is the frame time at the light count found, not at the scene's maximum. When the state
// is too slow without lights, the count is 0, both medians are the same and the last column says
// "no", so readers should check that column before using the count.
std::string fps55CsvRow(const Fps55Result& r) {
    return stateColumns(r.state) + "," + std::to_string(r.width) + "," + std::to_string(r.height) +
           "," + std::to_string(r.frames) + "," + std::to_string(r.lights) + "," + ms(r.medianMs) +
           "," + ms(r.zeroLightsMs) + "," + (r.fastEnough ? "yes" : "no");
}

namespace {

// The charts' layout in pixels. The frame time and speed-up charts have a panel per
// illumination model (columns) and light kind (rows).
constexpr int panelW = 280, panelH = 200, left = 64, top = 84, gapX = 40, gapY = 56;
// Four columns of panels with three gaps between them and a margin of 24 on the right: 64 + 4 *
// 280 + 3 * 40 + 24 = 1328 pixels. The pass chart uses the same width, so its bars and the figures
// to their right have to fit into it as well.
constexpr int gridWidth = left + 4 * panelW + 3 * gapX + 24;
// Traditional, deferred, tiled forward: red, blue and a green that neither red-green nor
// blue-yellow colour blindness confuses with those two.
const char* const methodColours[] = {"#c0392b", "#2471a3", "#009e73"};
// The colours, these titles and chartMethods below are parallel arrays: the charts use one index,
// 0 to 2, for all three. Reordering one of them alone would draw a method in another's colour or
// under another's name.
const char* const methodTitles[] = {"traditional", "deferred", "tiled forward"};
const ShadingMethod chartMethods[] = {ShadingMethod::Traditional, ShadingMethod::Deferred,
                                      ShadingMethod::Tiled};
// Dashed reference lines (55 fps, 1x) in a grey no method uses.
const char* const referenceColour = "#555555";
// The panels' rows: the light kinds, local first.
const LightKind panelKinds[] = {LightKind::Local, LightKind::Global, LightKind::Spot};
// The last kind leaves the switch for the return after it, so every path returns a value. With no
// default case, compilers that check switches over enums can point out a kind added later.
const char* kindTitle(LightKind kind) {
    switch (kind) {
    case LightKind::Local:
        return "local point lights";
    case LightKind::Global:
        return "global point lights";
    case LightKind::Spot:
        break;
    }
    return "spot lights";
}

// SVG coordinates with a tenth of a pixel, enough for the charts and shorter than what
// std::to_string gives for a double.
std::string num(double v) { return format("%.1f", v); }

// Leaves the <svg> element open: each chart appends its content and has to close it itself. The
// viewBox equals the size, so one unit in the charts' coordinates is one pixel at the image's
// natural size.
std::string svgOpen(int width, int height, const std::string& title, const std::string& subtitle) {
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
           " " + std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + std::to_string(left) +
           "\" y=\"26\" font-size=\"17\" font-weight=\"bold\">" + escapeXml(title) + "</text>\n";
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"46\" font-size=\"12\" fill=\"#444\">" +
           escapeXml(subtitle) + "</text>\n";
    return svg;
}

// A logarithmic axis from one of 1, 2 and 5 times a power of ten to another: the steps its
// grid is labelled at.
struct LogAxis {
    // Both ends are positive and high lies above low once logAxis has built the axis. svgPanel
    // depends on this, as it takes the logarithm of both and divides by their difference.
    double low, high;
};

// Whether v is one of the steps, with room for rounding.
bool withinAxis(const LogAxis& axis, double v) {
    // Steps come from std::pow and may differ from the ends in their last digits; the relative
    // margin of one in a billion keeps the first and last grid lines from vanishing. The margin is
    // also used to decide whether a reference line lies on the axis.
    return v >= axis.low * (1 - 1e-9) && v <= axis.high * (1 + 1e-9);
}

// Widens the range of the values to labelled steps. Values from 3 to 40 give an axis from 2 to 50.
// Zero, negative and NaN values are ignored, since a logarithmic axis has no place for them.
LogAxis logAxis(const std::vector<double>& values, double fallbackLow, double fallbackHigh) {
    double low = std::numeric_limits<double>::infinity(), high = 0;
    for (double v : values)
        if (v > 0) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // No positive value was found, so `low` is still infinite and its logarithm useless; the
    // fallback replaces both ends to give an empty chart a sensible axis.
    if (!(high > 0))
        low = fallbackLow, high = fallbackHigh;
    // The largest step at or below the lowest value, the smallest at or above the highest.
    LogAxis axis{0, 0};
    // Steps are visited in ascending order, so axis.low keeps being overwritten until a step
    // exceeds the lowest value. The extra decade at the start leaves room in case the logarithm
    // rounds upwards at an exact power of ten.
    for (double decade = std::floor(std::log10(low)) - 1; decade <= std::ceil(std::log10(high));
         decade++)
        for (double step : {1.0, 2.0, 5.0}) {
            const double v = step * std::pow(10.0, decade);
            if (v <= low * (1 + 1e-9))
                axis.low = v;
            // A high of 0 means "not found yet", so only the first step that is large enough is
            // taken; without that test the last step of the last decade would win.
            if (v >= high * (1 - 1e-9) && axis.high == 0)
                axis.high = v;
        }
    // Both ends coincide when all values equal one step: for a lone 5 low and high are both 5. The
    // axis is then stretched by a decade, to 5 to 50, because svgPanel would otherwise divide by
    // zero.
    if (!(axis.high > axis.low))
        axis.high = axis.low * 10;
    return axis;
}

// Gives 0 when nothing was measured as well as when only 0 lights were, so whoever divides by it
// has to guard against that, as svgPanel does.
int mostLights(const std::vector<Measurement>& measurements) {
    int most = 0;
    for (const Measurement& m : measurements)
        most = std::max(most, m.lights);
    return most;
}

// One point of a panel's line; low and high (NaN for none) bound the band behind it.
struct ChartPoint {
    // The x coordinate of the point, on a linear scale, while the values go on the logarithmic
    // one. The tip is the text a viewer shows when the pointer rests on the point's circle.
    int lights;
    double value, low, high;
    std::string tip;
};
struct ChartSeries {
    // Only a pointer to one of the methodColours strings, which live as long as the program, so
    // copying a series does not copy the colour.
    const char* colour;
    std::vector<ChartPoint> points; // by increasing light count
};
// A dashed horizontal line across a panel.
struct Reference {
    // In the unit of the chart's axis: milliseconds in the frame time chart, a plain ratio in the
    // speed-up chart.
    double value;
    std::string tip;
};

// One panel at its place in the grid: its title, the grid labelled at 1, 2 and 5 of every
// decade on the axis, the reference line, the light ticks, and per series its line over its band.
std::string svgPanel(int row, int column, const std::string& title, const LogAxis& axis, int most,
                     const std::set<int>& ticks, const std::vector<ChartSeries>& series,
                     const Reference& reference) {
    // The two mappings below turn data into pixels relative to this corner. With at most 1000
    // lights, 250 of them land 250 / 1000 * 280 = 70 pixels to the right of it. Taking at least 1
    // as the maximum avoids dividing 0 by 0 when only 0 lights were measured.
    const double x0 = left + column * (panelW + gapX);
    const double y0 = top + row * (panelH + gapY);
    const auto px = [&](double lights) { return x0 + lights / std::max(most, 1) * panelW; };
    const auto py = [&](double value) {
        // The value's fraction of the way up the axis in logarithms: 10 on an axis from 1 to 100
        // gives 0.5, hence the panel's middle. The floor of 1e-9 keeps zero away from the
        // logarithm, and the clamp below holds points off the axis at the panel's edge. SVG's y
        // grows downwards, so the fraction is subtracted from the bottom.
        const double f = (std::log10(std::max(value, 1e-9)) - std::log10(axis.low)) /
                         (std::log10(axis.high) - std::log10(axis.low));
        return y0 + panelH - std::clamp(f, 0.0, 1.0) * panelH;
    };

    std::string svg;
    svg += "<g>\n<text x=\"" + num(x0) + "\" y=\"" + num(y0 - 8) +
           "\" font-size=\"12\" font-weight=\"bold\">" + escapeXml(title) + "</text>\n";
    svg += "<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + std::to_string(panelW) +
           "\" height=\"" + std::to_string(panelH) + "\" fill=\"#fafafa\" stroke=\"#888\"/>\n";
    // Starts at the power of ten at or below the axis and skips the steps outside it. An axis from
    // 2 to 50 starts at 1, which is dropped, then gets lines at 2, 5, 10, 20 and 50.
    for (double decade = std::floor(std::log10(axis.low));
         std::pow(10.0, decade) <= axis.high * (1 + 1e-9); decade++)
        for (double step : {1.0, 2.0, 5.0}) {
            const double v = step * std::pow(10.0, decade);
            if (!withinAxis(axis, v))
                continue;
            svg += "<line x1=\"" + num(x0) + "\" x2=\"" + num(x0 + panelW) + "\" y1=\"" +
                   num(py(v)) + "\" y2=\"" + num(py(v)) + "\" stroke=\"#ddd\"/>\n";
            svg += "<text x=\"" + num(x0 - 4) + "\" y=\"" + num(py(v) + 3) +
                   "\" text-anchor=\"end\" fill=\"#555\" font-size=\"9\">" + format("%g", v) +
                   "</text>\n";
        }
    // A reference off the axis is left out, because py() would pin it to the panel's edge and make
    // it look like a value it is not: a 55 fps line on an axis that starts at 50 ms would seem to
    // lie at 50 ms.
    if (withinAxis(axis, reference.value))
        svg += "<line x1=\"" + num(x0) + "\" x2=\"" + num(x0 + panelW) + "\" y1=\"" +
               num(py(reference.value)) + "\" y2=\"" + num(py(reference.value)) + "\" stroke=\"" +
               referenceColour + "\" stroke-dasharray=\"4 3\"><title>" + reference.tip +
               "</title></line>\n";
    // Labels stand at the light counts that were measured instead of at even distances, so each
    // one marks a place where points can be.
    for (int lights : ticks)
        svg += "<text x=\"" + num(px(lights)) + "\" y=\"" + num(y0 + panelH + 14) +
               "\" text-anchor=\"middle\" fill=\"#555\" font-size=\"9\">" + std::to_string(lights) +
               "</text>\n";

    bool any = false;
    for (const ChartSeries& s : series) {
        if (s.points.empty())
            continue;
        any = true;
        std::string band, line;
        // One point without bounds is enough to drop the band of the whole series, since a polygon
        // cannot have a gap or a NaN coordinate. The speed-up chart uses this by giving all its
        // points NaN bounds, which leaves just the line.
        bool banded = true;
        for (const ChartPoint& p : s.points) {
            banded = banded && !std::isnan(p.low) && !std::isnan(p.high);
            band += num(px(p.lights)) + "," + num(py(p.high)) + " ";
            line += num(px(p.lights)) + "," + num(py(p.value)) + " ";
        }
        // The band's outline runs along the high values from left to right, and this loop brings
        // it back along the low values from right to left. In the same direction twice, the
        // polygon would cross itself.
        for (auto it = s.points.rbegin(); it != s.points.rend(); ++it)
            band += num(px(it->lights)) + "," + num(py(it->low)) + " ";
        band.pop_back();
        line.pop_back();
        // The band is written before the line and the circles because SVG paints in document
        // order, so they stay visible on top of it.
        if (banded)
            svg += "<polygon points=\"" + band + "\" fill=\"" + s.colour +
                   "\" fill-opacity=\"0.15\" stroke=\"none\"/>\n";
        svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + s.colour +
               "\" stroke-width=\"2\"/>\n";
        for (const ChartPoint& p : s.points)
            svg += "<circle cx=\"" + num(px(p.lights)) + "\" cy=\"" + num(py(p.value)) +
                   "\" r=\"3\" fill=\"" + s.colour + "\"><title>" + escapeXml(p.tip) +
                   "</title></circle>\n";
    }
    // Set only by a series with points, so a panel whose series are all empty keeps its frame and
    // grid and says why it is blank.
    if (!any)
        svg += "<text x=\"" + num(x0 + panelW / 2.0) + "\" y=\"" + num(y0 + panelH / 2.0) +
               "\" text-anchor=\"middle\" fill=\"#999\">not measured</text>\n";
    return svg + "</g>\n";
}

// Below the panels: what the axes show, then a line sample per method shown and for the
// reference line.
std::string svgGridLegend(const std::string& axes, const std::vector<int>& methods,
                          const std::string& referenceText) {
    // Below the three rows of panels and the light labels under the last one: 84 + 3 * 200 + 2 *
    // 56 + 34 = 830. The sample texts end up at 854, inside gridHeight, which is 892; more lines
    // here need more height there.
    const int legendY = top + 3 * panelH + 2 * gapY + 34;
    std::string svg;
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(legendY) +
           "\" fill=\"#444\">" + escapeXml(axes) + "</text>\n";
    int x = left;
    // Each call draws one sample and moves x on by a fixed 200 pixels, so a longer text would run
    // into the next sample. `dash` is pasted in as a whole attribute and has to begin with a
    // space, or be empty for a solid line.
    const auto sample = [&](const char* colour, const char* dash, const std::string& text) {
        svg += "<line x1=\"" + std::to_string(x) + "\" x2=\"" + std::to_string(x + 24) +
               "\" y1=\"" + std::to_string(legendY + 20) + "\" y2=\"" +
               std::to_string(legendY + 20) + "\" stroke=\"" + colour + "\"" + dash +
               " stroke-width=\"2\"/>\n";
        svg += "<text x=\"" + std::to_string(x + 30) + "\" y=\"" + std::to_string(legendY + 24) +
               "\">" + escapeXml(text) + "</text>\n";
        x += 200;
    };
    for (int method : methods)
        sample(methodColours[method], "", methodTitles[method]);
    sample(referenceColour, " stroke-dasharray=\"4 3\"", referenceText);
    return svg;
}

constexpr int gridHeight = top + 3 * panelH + 2 * gapY + 96;

// The set drops repeated counts, since many states are measured at the same ones, and hands them
// out in ascending order.
std::set<int> lightTicks(const std::vector<Measurement>& measurements) {
    std::set<int> ticks;
    for (const Measurement& m : measurements)
        ticks.insert(m.lights);
    return ticks;
}

// Sorting by light count matters because svgPanel joins the points in the order given; unsorted
// ones would make the line run back and forth. The pointers refer to the caller's measurements,
// which have to outlive the result.
std::vector<const Measurement*> measured(const std::vector<Measurement>& measurements,
                                         ShadingMethod method, IlluminationModel model,
                                         LightKind kind) {
    std::vector<const Measurement*> points;
    for (const Measurement& m : measurements)
        if (m.state.method == method && m.state.model == model && m.state.kind == kind)
            points.push_back(&m);
    std::sort(points.begin(), points.end(),
              [](const Measurement* a, const Measurement* b) { return a->lights < b->lights; });
    return points;
}

std::string panelTitle(IlluminationModel model, LightKind kind) {
    return std::string(modelTitle(model)) + ", " + kindTitle(kind);
}

// The passes in the order a frame runs them, and their colours in the pass chart.
struct PassStyle {
    FramePass pass;
    const char* fill;
    const char* text; // the colour of a figure written on the fill
};
// The order differs from that of passName, so times are looked up by the entry's pass and not by
// its position here. A pass without an entry would not be drawn, and its time would count towards
// the grey rest of the frame.
const PassStyle passStyles[] = {
    {FramePass::Animation, "#9c755f", "white"},       {FramePass::Activate, "#edc948", "black"},
    {FramePass::DepthPrepass, "#b07aa1", "white"},    {FramePass::TileDepths, "#76b7b2", "black"},
    {FramePass::LightAssignment, "#ff9da7", "black"}, {FramePass::Objects, "#4e79a7", "white"},
    {FramePass::Lighting, "#f28e2b", "black"},        {FramePass::Sprites, "#59a14f", "white"},
};
// The part of the frame outside every timed pass: the clear, the overlay, glFinish's wait.
const char* const restFill = "#d4d4d4";

// Titles for readers of the chart, unlike passName, whose names are CSV columns that scripts may
// depend on; so the two can differ, as in "light lists" and light_assignment.
const char* passTitle(FramePass pass) {
    switch (pass) {
    case FramePass::Animation:
        return "light animation";
    case FramePass::Activate:
        return "state activation";
    case FramePass::DepthPrepass:
        return "depth pre-pass";
    case FramePass::TileDepths:
        return "tile depths";
    case FramePass::LightAssignment:
        return "light lists";
    case FramePass::Objects:
        return "objects";
    case FramePass::Lighting:
        return "lighting";
    case FramePass::Sprites:
        break;
    }
    return "light sprites";
}

} // namespace

// One axis is computed from all measurements before any panel is drawn, so that heights can be
// compared between panels. The percentiles go into it too; otherwise bands could be cut off at a
// panel's edge.
std::string svgChart(const std::vector<Measurement>& measurements, const std::string& subtitle) {
    std::vector<double> values;
    for (const Measurement& m : measurements)
        values.insert(values.end(), {m.frame.p10, m.frame.p90, m.frame.median});
    const LogAxis axis = logAxis(values, 1, 1000);
    const int most = mostLights(measurements);
    const std::set<int> ticks = lightTicks(measurements);
    std::string svg = svgOpen(gridWidth, gridHeight,
                              "Frame time against light count: traditional, deferred and tiled "
                              "forward shading",
                              subtitle);
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 4; column++) {
            const IlluminationModel model = illuminationModels[column];
            const LightKind kind = panelKinds[row];
            std::vector<ChartSeries> series;
            // A method that was not measured still adds a series without points, which svgPanel
            // skips; the panel says "not measured" only if that holds for all three.
            for (int method = 0; method < 3; method++) {
                ChartSeries s{methodColours[method], {}};
                for (const Measurement* m :
                     measured(measurements, chartMethods[method], model, kind))
                    s.points.push_back({m->lights, m->frame.median, m->frame.p10, m->frame.p90,
                                        std::string(m->state.name) + ", " +
                                            std::to_string(m->lights) + " lights: median " +
                                            format("%.2f", m->frame.median) + " ms (p10 " +
                                            format("%.2f", m->frame.p10) + ", p90 " +
                                            format("%.2f", m->frame.p90) + ")"});
                series.push_back(s);
            }
            svg += svgPanel(row, column, panelTitle(model, kind), axis, most, ticks, series,
                            {fps55FrameMs, "55 fps (" + format("%.2f", fps55FrameMs) + " ms)"});
        }
    return svg +
           svgGridLegend("x: lights in use; y: frame time in ms (median, logarithmic; band: "
                         "p10 to p90)",
                         {0, 1, 2}, "55 frames per second") +
           "</svg>\n";
}

std::string svgSpeedupChart(const std::vector<Measurement>& measurements,
                            const std::string& subtitle) {
    // Per panel, deferred then tiled: the traditional state's median over theirs.
    std::vector<std::vector<ChartSeries>> panels;
    // Starts with 1 so that the axis reaches the 1x line even if all the speed-ups lie on one side
    // of it. With no speed-up at all the axis becomes 1 to 10.
    std::vector<double> values = {1};
    for (LightKind kind : panelKinds)
        for (IlluminationModel model : illuminationModels) {
            const std::vector<const Measurement*> traditional =
                measured(measurements, ShadingMethod::Traditional, model, kind);
            std::vector<ChartSeries> series;
            for (int method : {1, 2}) {
                ChartSeries s{methodColours[method], {}};
                for (const Measurement* m :
                     measured(measurements, chartMethods[method], model, kind))
                    for (const Measurement* t : traditional)
                        if (t->lights == m->lights && m->frame.median > 0) {
                            const double speedup = t->frame.median / m->frame.median;
                            values.push_back(speedup);
                            s.points.push_back({m->lights, speedup, nan, nan,
                                                std::string(m->state.name) + ", " +
                                                    std::to_string(m->lights) +
                                                    " lights: " + format("%.2f", speedup) +
                                                    " times as fast as " + t->state.name});
                        }
                series.push_back(s);
            }
            // Panels are stored row by row, kinds outside and models inside, which the index below
            // relies on: row 2, column 1 is entry 2 * 4 + 1 = 9. They are collected first because
            // the common axis needs the speed-ups of all panels.
            panels.push_back(series);
        }
    const LogAxis axis = logAxis(values, 0.1, 10);
    const int most = mostLights(measurements);
    const std::set<int> ticks = lightTicks(measurements);
    std::string svg = svgOpen(gridWidth, gridHeight,
                              "Speed-up over traditional shading against light count", subtitle);
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 4; column++)
            svg += svgPanel(row, column, panelTitle(illuminationModels[column], panelKinds[row]),
                            axis, most, ticks, panels[size_t(row * 4 + column)],
                            {1, "1x: as fast as traditional"});
    return svg +
           svgGridLegend("x: lights in use; y: traditional frame time / this method's frame "
                         "time (medians, logarithmic; above 1: faster than traditional)",
                         {1, 2}, "1x: as fast as traditional") +
           "</svg>\n";
}

std::string svgPassChart(const std::vector<Measurement>& measurements,
                         const std::string& subtitle) {
    // The chart shows a single light count, the highest one measured. States that were not
    // measured at that count do not appear in it.
    const int most = mostLights(measurements);
    constexpr int labelX = 24, barX = 220, barW = 960, rowH = 18, barH = 12, headingH = 26;
    // The passes any state spent time in, for the legend.
    std::vector<const PassStyle*> shown;
    for (const PassStyle& style : passStyles)
        for (const Measurement& m : measurements)
            if (m.lights == most && m.hasPasses && m.passes[int(style.pass)].median > 0) {
                shown.push_back(&style);
                // One state with time in the pass is enough; going on would add the same pass to
                // the legend once per state.
                break;
            }

    // The bars are built before the axis and the legend, since only then is their total height,
    // and with it the axis's place and the image's height, known.
    std::string rows;
    int y = top + 44;
    for (int method = 0; method < 3; method++) {
        std::vector<const Measurement*> states;
        // Walking the state table and not the measurements gives the bars a fixed order, whatever
        // order the states were run in.
        for (const ShadingStateInfo& s : shadingStateTable)
            if (s.method == chartMethods[method])
                if (const Measurement* m = find(measurements, s.name, most))
                    states.push_back(m);
        if (states.empty())
            continue;
        rows += "<text x=\"" + std::to_string(labelX) + "\" y=\"" + std::to_string(y + 14) +
                "\" font-size=\"13\" font-weight=\"bold\" fill=\"" + methodColours[method] + "\">" +
                methodTitles[method] + "</text>\n";
        y += headingH;
        for (const Measurement* m : states) {
            const double barY = y + (rowH - barH) / 2.0;
            // A label's baseline sits 4 px below its bar's middle.
            rows += "<text x=\"" + std::to_string(labelX) + "\" y=\"" + num(barY + barH / 2.0 + 4) +
                    "\">" + m->state.name + "</text>\n";
            // Negative medians count as 0, in agreement with the segments below, which draw
            // nothing for them.
            double timed = 0;
            if (m->hasPasses)
                for (const PassStyle& style : passStyles)
                    timed += std::max(m->passes[int(style.pass)].median, 0.0);
            // Medians do not add up: the bar spans the frame or its passes, whichever is longer.
            const double total = std::max(m->frame.median, timed);
            double x = barX;
            const auto segment = [&](double msValue, const char* fill, const char* textColour,
                                     const std::string& what) {
                // Written as negated comparisons so that NaN is rejected along with zero and
                // negative numbers. As x is then left alone, the next segment follows without a
                // gap.
                if (!(msValue > 0) || !(total > 0))
                    return;
                // Each bar fills the same 960 pixels, so widths compare shares within a state and
                // not times between states: 4 ms of a total of 10 take 384 pixels. The times
                // themselves stand in the figures and to the right of the bar.
                const double w = msValue / total * barW;
                rows += "<rect x=\"" + num(x) + "\" y=\"" + num(barY) + "\" width=\"" + num(w) +
                        "\" height=\"" + std::to_string(barH) + "\" fill=\"" + fill + "\"><title>" +
                        m->state.name + ", " + what + ": " + format("%.1f", msValue) + " ms (" +
                        format("%.0f", 100 * msValue / total) + "%)</title></rect>\n";
                // The limit is 9.95 and not 10 because "%.1f" would round anything from there up
                // to "10.0"; as it is, 9.94 gives "9.9" and 9.96 gives "10".
                const std::string figure = format(msValue < 9.95 ? "%.1f" : "%.0f", msValue);
                // Allows 8 pixels per character, so a figure like "4.0" needs a segment wider than
                // 24 pixels. Narrower ones still show their time in the tooltip.
                if (w > 8.0 * figure.size())
                    rows += "<text x=\"" + num(x + w / 2) + "\" y=\"" + num(barY + barH - 2) +
                            "\" text-anchor=\"middle\" font-size=\"9\" fill=\"" + textColour +
                            "\">" + figure + "</text>\n";
                x += w;
            };
            if (m->hasPasses)
                for (const PassStyle& style : passStyles)
                    segment(m->passes[int(style.pass)].median, style.fill, style.text,
                            passTitle(style.pass));
            // Where passes were not timed `timed` is 0, so this one segment fills the whole bar
            // and its tooltip says why there are no others.
            segment(total - timed, restFill, "black",
                    m->hasPasses ? "outside the passes" : "passes not timed");
            rows += "<text x=\"" + std::to_string(barX + barW + 8) + "\" y=\"" +
                    num(barY + barH / 2.0 + 4) + "\">" + format("%.1f", m->frame.median) +
                    " ms</text>\n";
            y += rowH;
        }
        y += 8;
    }
    if (rows.empty()) {
        rows = "<text x=\"" + std::to_string(barX + barW / 2) + "\" y=\"" + std::to_string(y + 20) +
               "\" text-anchor=\"middle\" fill=\"#999\">not measured</text>\n";
        // Makes room for the message, as no row has moved y; the axis below it is drawn all the
        // same.
        y += 40;
    }

    // The share axis under the bars, its grid behind them.
    const int barsTop = top + 44, barsBottom = y;
    // barsTop has to repeat the y at which the rows began, and y now stands below the last of
    // them, so the grid lines span exactly the bars.
    std::string axis;
    for (int percent = 0; percent <= 100; percent += 25) {
        const double x = barX + barW * percent / 100.0;
        axis += "<line x1=\"" + num(x) + "\" x2=\"" + num(x) + "\" y1=\"" +
                std::to_string(barsTop) + "\" y2=\"" + std::to_string(barsBottom) +
                "\" stroke=\"#ddd\"/>\n";
        axis += "<text x=\"" + num(x) + "\" y=\"" + std::to_string(barsBottom + 14) +
                "\" text-anchor=\"middle\" fill=\"#555\" font-size=\"9\">" +
                std::to_string(percent) + "%</text>\n";
    }
    axis += "<text x=\"" + std::to_string(barX) + "\" y=\"" + std::to_string(barsBottom + 32) +
            "\" fill=\"#444\">Each bar: one state's median frame, split into its passes' median "
            "times (ms, written where they fit); right: the frame's median in ms</text>\n";

    // The legend above the bars: a swatch per pass shown, then the rest of the frame.
    std::string legend;
    int x = labelX;
    const auto swatch = [&](const char* fill, const char* text) {
        legend += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(top + 8) +
                  "\" width=\"14\" height=\"12\" fill=\"" + fill + "\"/>\n";
        legend += "<text x=\"" + std::to_string(x + 19) + "\" y=\"" + std::to_string(top + 18) +
                  "\">" + text + "</text>\n";
        // Estimates the text's width at 7 pixels per character, plus 30 for the swatch and the
        // gaps: "objects" moves x on by 30 + 7 * 7 = 79 pixels. Unlike the fixed steps of the grid
        // charts' legend, this lets short names sit close together.
        x += 30 + int(std::strlen(text)) * 7;
    };
    for (const PassStyle* style : shown)
        swatch(style->fill, passTitle(style->pass));
    swatch(restFill, "outside the passes");

    // Leaves space for the percentages 14 pixels below the bars and the explanation 32 pixels
    // below them.
    const int height = barsBottom + 48;
    return svgOpen(gridWidth, height,
                   "Where the frame time goes at " + std::to_string(most) +
                       " lights: each state's passes",
                   subtitle) +
           legend + axis + rows + "</svg>\n";
}

// The fragment medians are per pixel, so the difference is multiplied by the image's size, taken
// from `more`; both measurements should have the same size. Two more fragments per pixel at
// 1000x500 are a million fragments, and 5 ms more for them make 5 ns each.
double nsPerLitFragment(const Measurement& fewer, const Measurement& more) {
    const double fragments = (more.lightingFragments.median - fewer.lightingFragments.median) *
                             double(more.width) * more.height;
    const double ms = more.passes[int(FramePass::Lighting)].median -
                      fewer.passes[int(FramePass::Lighting)].median;
    // Without pass times the difference above means nothing, and without extra fragments there is
    // nothing to divide by. The negated comparison also catches NaN fragment counts.
    if (!fewer.hasPasses || !more.hasPasses || !(fragments > 0))
        return NAN;
    return ms * 1e6 / fragments;
}

// What each fragment the deferred light programs shade costs the lighting pass: its time beyond
// the state's fewest lights measured over the fragments beyond (the passes that do not grow
// with the lights cancel out), and local lights, drawn over the tiles they reach, against global
// lights, which cover the whole screen, of the same model at the same count.
static std::string litFragmentCosts(const std::vector<Measurement>& measurements) {
    std::string text;
    for (const ShadingStateInfo& s : shadingStateTable) {
        if (s.method != ShadingMethod::Deferred)
            continue;
        // The baseline is the state's own lowest light count, which need not be 0. A state
        // measured at just one count yields no line, because the loop below skips the baseline
        // itself.
        const Measurement* fewest = nullptr;
        for (const Measurement& m : measurements)
            if (m.state.name == std::string(s.name) && (!fewest || m.lights < fewest->lights))
                fewest = &m;
        if (!fewest)
            continue;
        for (const Measurement& m : measurements) {
            if (m.state.name != std::string(s.name) || m.lights == fewest->lights)
                continue;
            const double ns = nsPerLitFragment(*fewest, m);
            if (std::isnan(ns))
                continue;
            text += "  " + std::string(s.name) + " at " + std::to_string(m.lights) +
                    " lights: " + format("%.1f", ns) + " ns";
            // The comparison needs the global state at both of the local state's counts, this one
            // and its lowest, so that the two costs cover the same step in lights. If one is
            // absent, the line ends after the nanoseconds.
            if (s.kind == LightKind::Local) {
                const char* globalName =
                    shadingStateTable[shadingStateIndex(ShadingMethod::Deferred, s.model,
                                                        LightKind::Global)]
                        .name;
                const Measurement* global = find(measurements, globalName, m.lights);
                const Measurement* globalFewest = find(measurements, globalName, fewest->lights);
                if (global && globalFewest) {
                    const double globalNs = nsPerLitFragment(*globalFewest, *global);
                    if (!std::isnan(globalNs))
                        text += ", " + format("%.2f", ns / globalNs) + " times as much as in " +
                                globalName;
                }
            }
            text += "\n";
        }
    }
    // Returning nothing instead of a lone heading lets summaryTable append the result without
    // asking whether there was anything to compare.
    if (text.empty())
        return text;
    return "What the lighting pass spends each time a light shades a pixel (its time beyond the "
           "state's fewest lights, over the pixels shaded beyond them):\n" +
           text;
}

std::string summaryTable(const std::vector<Measurement>& measurements,
                         const std::vector<Fps55Result>& fps55) {
    // States keep the order of their first measurement, and those with only a 55 fps result follow
    // after them, so that they still get a row, with dashes under the light counts. The light
    // counts are sorted by their set.
    std::vector<std::string> states;
    std::set<int> lightSet;
    for (const Measurement& m : measurements) {
        if (std::find(states.begin(), states.end(), m.state.name) == states.end())
            states.push_back(m.state.name);
        lightSet.insert(m.lights);
    }
    for (const Fps55Result& r : fps55)
        if (std::find(states.begin(), states.end(), r.state.name) == states.end())
            states.push_back(r.state.name);

    // Taken from the first measurement on the assumption that all of them share one size, as the
    // title names only that one.
    const std::string size = measurements.empty()
                                 ? ""
                                 : " at " + std::to_string(measurements[0].width) + "x" +
                                       std::to_string(measurements[0].height);
    // Shared by all the cells of all the tables, so its text must be added to the grid before the
    // next snprintf overwrites it. Text that is too long is cut off.
    char cell[64];
    // One row per state, one column per light count, and the lights at 55 fps where asked.
    // One row per state of `rows`, one column per light count, each cell what `of` gives (NaN:
    // "-") with `digits` decimals, and the lights at 55 fps where asked.
    const auto table = [&](const std::string& title, const std::vector<std::string>& rows,
                           const std::function<double(const std::string&, int)>& of,
                           const char* digits, bool withFps55) {
        std::string grid = title + "\n";
        std::snprintf(cell, sizeof cell, "%-24s", "state");
        grid += cell;
        for (int lights : lightSet) {
            // The same width of 11 after a space is used for the values below; changing one
            // without the other would put the columns out of line.
            std::snprintf(cell, sizeof cell, " %11s", (std::to_string(lights) + " lights").c_str());
            grid += cell;
        }
        if (withFps55)
            grid += "  lights@55fps";
        grid += "\n";
        for (const std::string& state : rows) {
            std::snprintf(cell, sizeof cell, "%-24s", state.c_str());
            grid += cell;
            for (int lights : lightSet) {
                const double value = of(state, lights);
                std::snprintf(cell, sizeof cell, " %11s",
                              std::isnan(value) ? "-" : format(digits, value).c_str());
                grid += cell;
            }
            for (const Fps55Result& r : fps55)
                if (withFps55 && r.state.name == state) {
                    std::snprintf(cell, sizeof cell, "  %d%s", r.lights,
                                  r.fastEnough ? "" : " (0 lights too slow)");
                    grid += cell;
                }
            grid += "\n";
        }
        return grid;
    };
    // The pointer to member chooses which spread of a measurement the table shows, the frame or
    // the CPU time, so both tables share this code. A state not measured at some count gives NaN
    // and thus a dash.
    const auto grid = [&](const std::string& title, const Spread Measurement::*of, bool withFps55) {
        return table(
            title + size, states,
            [&](const std::string& state, int lights) {
                const Measurement* m = find(measurements, state, lights);
                return m ? (m->*of).median : nan;
            },
            "%.1f", withFps55);
    };
    std::string text = grid("Median frame time in ms", &Measurement::frame, !fps55.empty());
    // What a software GL spends on the drawing thread (vertices, triangle set-up, binning)
    // whatever the number of pixels.
    if (!measurements.empty())
        text +=
            grid("Median CPU time of the main thread per frame in ms", &Measurement::cpu, false);

    // How deferred shading fares against its promise, where the runs allow the comparison:
    // every expectation says whether it was met.
    const int most = sceneLights.maxLights;
    const std::string atMost = std::to_string(most) + " lights";
    std::string checks;
    int expectations = 0, met = 0;
    // Records each finding in the text and in the two counters at once, which keeps the closing
    // "met of" line in step with the list. A NaN ratio fails its comparison and counts as not met.
    const auto expect = [&](const std::string& finding, const std::string& expected, bool ok) {
        checks +=
            "  " + finding + " (expected " + expected + "): " + (ok ? "met" : "not met") + "\n";
        expectations++;
        met += ok;
    };
    for (const ShadingStateInfo& s : shadingStateTable) {
        if (s.method != ShadingMethod::Deferred || s.kind != LightKind::Local)
            continue;
        const Measurement* zero = find(measurements, s.name, 0);
        const Measurement* full = find(measurements, s.name, most);
        if (zero && full) {
            // With 5 ms at 0 lights and 12 ms at the full count the ratio is 2.40, and the
            // expectation of at most 2 is not met.
            const double ratio = full->frame.median / zero->frame.median;
            expect(std::string(s.name) + " with " + atMost + " takes " + format("%.2f", ratio) +
                       " times as long as with 0 lights",
                   "at most 2 times", ratio <= 2);
        }
        const char* forwardName =
            shadingStateTable[shadingStateIndex(ShadingMethod::Traditional, s.model, s.kind)].name;
        const Measurement* forward = find(measurements, forwardName, most);
        if (full && forward) {
            // The other way round from the ratio above: the traditional state's time is on top, so
            // larger is better. 60 ms against 5 ms is 12 times as fast, which meets the 10
            // expected.
            const double speedup = forward->frame.median / full->frame.median;
            expect(std::string(s.name) + " is " + format("%.2f", speedup) + " times as fast as " +
                       forwardName + " at " + atMost,
                   "at least 10 times", speedup >= 10);
        }
    }
    if (!checks.empty())
        text += "What deferred shading promises with local point lights:\n" + checks +
                "  Expectations met: " + std::to_string(met) + " of " +
                std::to_string(expectations) + "\n";
    std::string shares;
    for (const Measurement& m : measurements)
        if (m.state.method == ShadingMethod::Deferred && m.lights == most && m.hasPasses) {
            // Uses the medians of the pass and of the frame, each taken on its own, so the share
            // is an approximation: 6 ms of an 8 ms frame are reported as 75%.
            const double lighting = m.passes[int(FramePass::Lighting)].median;
            shares += "  " + std::string(m.state.name) + ": the lighting pass takes " +
                      format("%.1f", lighting) + " ms of the " + format("%.1f", m.frame.median) +
                      " ms frame (" + format("%.0f", 100 * lighting / m.frame.median) + "%)\n";
        }
    if (!shares.empty())
        text += "How much of a deferred frame its lighting takes at " + atMost + ":\n" + shares;
    // How many times as fast as another state of the same model and light kind each state
    // draws a frame: the other's median over its own.
    const auto speedups = [&](const std::string& title, ShadingMethod than,
                              std::initializer_list<ShadingMethod> methods) {
        // Looks the state up by name to learn its model and light kind, then takes the state of
        // the method `than` with the same two, so only the method differs. If either was not
        // measured at this count, the result is NaN and the cell a dash.
        const auto speedup = [&](const std::string& state, int lights) {
            const ShadingStateInfo& s = shadingStateTable[shadingStateIndex(state.c_str())];
            const Measurement* mine = find(measurements, state, lights);
            const Measurement* theirs =
                find(measurements, shadingStateTable[shadingStateIndex(than, s.model, s.kind)].name,
                     lights);
            return mine && theirs ? theirs->frame.median / mine->frame.median : nan;
        };
        std::vector<std::string> rows;
        for (const std::string& state : states) {
            // A state is listed only if it uses one of the requested methods and has at least one
            // comparison to show, which avoids rows made of nothing but dashes.
            const ShadingMethod method = shadingStateTable[shadingStateIndex(state.c_str())].method;
            if (std::find(methods.begin(), methods.end(), method) != methods.end() &&
                std::any_of(lightSet.begin(), lightSet.end(),
                            [&](int lights) { return !std::isnan(speedup(state, lights)); }))
                rows.push_back(state);
        }
        // With no rows left the title is dropped too, so a run of a single method does not print
        // empty tables.
        return rows.empty() ? std::string() : table(title, rows, speedup, "%.2f", false);
    };
    text += speedups("Times as fast as traditional shading (the traditional state's frame time "
                     "over this one's; above 1: faster, below 1: slower)",
                     ShadingMethod::Traditional, {ShadingMethod::Deferred, ShadingMethod::Tiled});
    text += speedups("Tiled forward shading: times as fast as deferred shading (above 1: faster, "
                     "below 1: slower)",
                     ShadingMethod::Deferred, {ShadingMethod::Tiled});
    return text + litFragmentCosts(measurements);
}

} // namespace bench
