#include "BenchReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

namespace bench {

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Milliseconds with microsecond resolution; empty when not measured.
std::string ms(double value) { return std::isnan(value) ? "" : format("%.3f", value); }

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
    return std::string(state.name) + "," + methodName(state.method) + "," +
           modelTitle(state.model) + "," + kindName(state.kind);
}

const Measurement* find(const std::vector<Measurement>& measurements, const std::string& state,
                        int lights) {
    for (const Measurement& m : measurements)
        if (m.state.name == state && m.lights == lights)
            return &m;
    return nullptr;
}

} // namespace

Spread spreadOf(std::vector<double> samples) {
    if (samples.empty())
        return {nan, nan, nan};
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction) {
        const double position = fraction * double(samples.size() - 1);
        const size_t below = static_cast<size_t>(std::floor(position));
        const size_t above = std::min(below + 1, samples.size() - 1);
        return samples[below] + (samples[above] - samples[below]) * (position - double(below));
    };
    return {at(0.5), at(0.1), at(0.9)};
}

const char* passName(int pass) {
    static const char* const names[numFramePasses] = {
        "animation", "activate",      "objects",     "lighting",
        "sprites",   "depth_prepass", "tile_depths", "light_assignment"};
    return names[pass];
}

void findLightsAt55(const std::function<double(int)>& medianMsAt, Fps55Result& result) {
    result.lights = 0;
    result.medianMs = result.zeroLightsMs = medianMsAt(0);
    result.fastEnough = result.zeroLightsMs < fps55FrameMs;
    if (!result.fastEnough)
        return;
    const int most = sceneLights.maxLights;
    const double full = medianMsAt(most);
    if (full < fps55FrameMs) {
        result.lights = most;
        result.medianMs = full;
        return;
    }
    int fast = 0, slow = most; // fast enough at `fast`, too slow at `slow`
    while (slow - fast > 1) {
        const int middle = (fast + slow) / 2;
        const double median = medianMsAt(middle);
        if (median < fps55FrameMs) {
            fast = middle;
            result.medianMs = median;
        } else {
            slow = middle;
        }
    }
    result.lights = fast;
}

std::string csvHeader() {
    std::string header =
        "state,method,model,kind,lights,width,height,frames,median_ms,p10_ms,p90_ms";
    for (int pass = 0; pass < numFramePasses; pass++)
        for (const char* suffix : {"_ms", "_p10_ms", "_p90_ms"})
            header += std::string(",") + passName(pass) + suffix;
    return header + ",main_cpu_ms,main_cpu_p10_ms,main_cpu_p90_ms,lighting_fragments_per_pixel,"
                    "objects_fragments_per_pixel,pass_timing";
}

std::string csvRow(const Measurement& m) {
    std::string row = stateColumns(m.state) + "," + std::to_string(m.lights) + "," +
                      std::to_string(m.width) + "," + std::to_string(m.height) + "," +
                      std::to_string(m.frames) + "," + ms(m.frame.median) + "," + ms(m.frame.p10) +
                      "," + ms(m.frame.p90);
    for (const Spread& pass : m.passes) {
        const Spread shown = m.hasPasses ? pass : Spread{nan, nan, nan};
        row += "," + ms(shown.median) + "," + ms(shown.p10) + "," + ms(shown.p90);
    }
    row += "," + ms(m.cpu.median) + "," + ms(m.cpu.p10) + "," + ms(m.cpu.p90);
    row += "," + ms(m.lightingFragments.median) + "," + ms(m.objectsFragments.median);
    return row + "," + (m.hasPasses ? m.passTiming : "");
}

std::string fps55CsvHeader() {
    return "state,method,model,kind,width,height,frames,lights_at_55fps,median_ms,"
           "zero_lights_median_ms,zero_lights_fast_enough";
}

std::string fps55CsvRow(const Fps55Result& r) {
    return stateColumns(r.state) + "," + std::to_string(r.width) + "," + std::to_string(r.height) +
           "," + std::to_string(r.frames) + "," + std::to_string(r.lights) + "," + ms(r.medianMs) +
           "," + ms(r.zeroLightsMs) + "," + (r.fastEnough ? "yes" : "no");
}

namespace {

// The chart's layout in pixels: a panel per illumination model (columns) and light kind (rows).
constexpr int panelW = 280, panelH = 200, left = 64, top = 70, gapX = 40, gapY = 56;
// Traditional, deferred, tiled forward.
const char* const methodColours[] = {"#c0392b", "#2471a3", "#8e44ad"};
const ShadingMethod chartMethods[] = {ShadingMethod::Traditional, ShadingMethod::Deferred,
                                      ShadingMethod::Tiled};

// Shared axes: lights from 0 to the most measured, time over whole decades of milliseconds.
struct ChartAxes {
    int mostLights;
    double decadeLow, decadeHigh;
};

ChartAxes chartAxes(const std::vector<Measurement>& measurements) {
    int mostLights = 1;
    double low = std::numeric_limits<double>::infinity(), high = 0;
    for (const Measurement& m : measurements) {
        mostLights = std::max(mostLights, m.lights);
        for (double v : {m.frame.p10, m.frame.p90, m.frame.median})
            if (v > 0) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    }
    if (!(high > 0))
        low = 1, high = 1000;
    const double decadeLow = std::floor(std::log10(low));
    const double decadeHigh = std::max(std::ceil(std::log10(high)), decadeLow + 1);
    return {mostLights, decadeLow, decadeHigh};
}

// One panel at its place in the grid: its title, the time grid, the 55 fps line, the light
// ticks, and per method the median line over its p10 to p90 band.
std::string svgPanel(const std::vector<Measurement>& measurements, const ChartAxes& axes, int row,
                     int column, IlluminationModel model, LightKind kind, const char* kindTitle) {
    const double x0 = left + column * (panelW + gapX);
    const double y0 = top + row * (panelH + gapY);
    const auto px = [&](double lights) { return x0 + lights / axes.mostLights * panelW; };
    const auto py = [&](double msValue) {
        const double f = (std::log10(std::max(msValue, 1e-9)) - axes.decadeLow) /
                         (axes.decadeHigh - axes.decadeLow);
        return y0 + panelH - std::clamp(f, 0.0, 1.0) * panelH;
    };
    const auto num = [](double v) { return format("%.1f", v); };

    std::string svg;
    svg += "<g>\n<text x=\"" + num(x0) + "\" y=\"" + num(y0 - 8) +
           "\" font-size=\"12\" font-weight=\"bold\">" + modelTitle(model) + ", " + kindTitle +
           "</text>\n";
    svg += "<rect x=\"" + num(x0) + "\" y=\"" + num(y0) + "\" width=\"" + std::to_string(panelW) +
           "\" height=\"" + std::to_string(panelH) + "\" fill=\"#fafafa\" stroke=\"#888\"/>\n";
    // Grid: 1, 2 and 5 of every decade, labelled at the decades.
    for (double decade = axes.decadeLow; decade < axes.decadeHigh; decade++)
        for (double step : {1.0, 2.0, 5.0}) {
            const double v = step * std::pow(10.0, decade);
            svg += "<line x1=\"" + num(x0) + "\" x2=\"" + num(x0 + panelW) + "\" y1=\"" +
                   num(py(v)) + "\" y2=\"" + num(py(v)) + "\" stroke=\"#ddd\"/>\n";
            if (column == 0 || step == 1.0)
                svg += "<text x=\"" + num(x0 - 4) + "\" y=\"" + num(py(v) + 4) +
                       "\" text-anchor=\"end\" fill=\"#555\" font-size=\"9\">" +
                       format(v < 1 ? "%.1f" : "%.0f", v) + "</text>\n";
        }
    // 55 frames per second: the demonstration's rule for adding lights.
    if (fps55FrameMs > std::pow(10.0, axes.decadeLow) &&
        fps55FrameMs < std::pow(10.0, axes.decadeHigh))
        svg += "<line x1=\"" + num(x0) + "\" x2=\"" + num(x0 + panelW) + "\" y1=\"" +
               num(py(fps55FrameMs)) + "\" y2=\"" + num(py(fps55FrameMs)) +
               "\" stroke=\"#27ae60\" stroke-dasharray=\"4 3\"><title>55 fps (" +
               format("%.2f", fps55FrameMs) + " ms)</title></line>\n";
    std::set<int> ticks;
    for (const Measurement& m : measurements)
        ticks.insert(m.lights);
    for (int lights : ticks)
        svg += "<text x=\"" + num(px(lights)) + "\" y=\"" + num(y0 + panelH + 14) +
               "\" text-anchor=\"middle\" fill=\"#555\" font-size=\"9\">" + std::to_string(lights) +
               "</text>\n";

    bool any = false;
    for (int method = 0; method < int(std::size(chartMethods)); method++) {
        std::vector<const Measurement*> points;
        for (const Measurement& m : measurements)
            if (m.state.method == chartMethods[method] && m.state.model == model &&
                m.state.kind == kind)
                points.push_back(&m);
        std::sort(points.begin(), points.end(),
                  [](const Measurement* a, const Measurement* b) { return a->lights < b->lights; });
        if (points.empty())
            continue;
        any = true;
        // The spread from p10 to p90 as a band behind the median line.
        std::string band, line;
        for (const Measurement* m : points)
            band += num(px(m->lights)) + "," + num(py(m->frame.p90)) + " ";
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            band += num(px((*it)->lights)) + "," + num(py((*it)->frame.p10)) + " ";
        for (const Measurement* m : points)
            line += num(px(m->lights)) + "," + num(py(m->frame.median)) + " ";
        band.pop_back();
        line.pop_back();
        const char* colour = methodColours[method];
        svg += "<polygon points=\"" + band + "\" fill=\"" + colour +
               "\" fill-opacity=\"0.15\" stroke=\"none\"/>\n";
        svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + colour +
               "\" stroke-width=\"2\"/>\n";
        for (const Measurement* m : points)
            svg += "<circle cx=\"" + num(px(m->lights)) + "\" cy=\"" + num(py(m->frame.median)) +
                   "\" r=\"3\" fill=\"" + colour + "\"><title>" + escapeXml(m->state.name) + ", " +
                   std::to_string(m->lights) + " lights: median " +
                   format("%.2f", m->frame.median) + " ms (p10 " + format("%.2f", m->frame.p10) +
                   ", p90 " + format("%.2f", m->frame.p90) + ")</title></circle>\n";
    }
    if (!any)
        svg += "<text x=\"" + num(x0 + panelW / 2.0) + "\" y=\"" + num(y0 + panelH / 2.0) +
               "\" text-anchor=\"middle\" fill=\"#999\">not measured</text>\n";
    return svg + "</g>\n";
}

// Below the panels: what the axes show, and a line sample per method and for 55 fps.
std::string svgLegend() {
    const int legendY = top + 3 * panelH + 2 * gapY + 34;
    std::string svg;
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(legendY) +
           "\" fill=\"#444\">x: lights in use; y: frame time in ms (median, logarithmic; band: "
           "p10 to p90)</text>\n";
    const char* const legend[] = {"traditional", "deferred", "tiled forward"};
    for (int method = 0; method < int(std::size(legend)); method++) {
        const int x = left + method * 200;
        svg += "<line x1=\"" + std::to_string(x) + "\" x2=\"" + std::to_string(x + 24) +
               "\" y1=\"" + std::to_string(legendY + 20) + "\" y2=\"" +
               std::to_string(legendY + 20) + "\" stroke=\"" + methodColours[method] +
               "\" stroke-width=\"2\"/>\n";
        svg += "<text x=\"" + std::to_string(x + 30) + "\" y=\"" + std::to_string(legendY + 24) +
               "\">" + legend[method] + "</text>\n";
    }
    svg += "<line x1=\"" + std::to_string(left + 600) + "\" x2=\"" + std::to_string(left + 624) +
           "\" y1=\"" + std::to_string(legendY + 20) + "\" y2=\"" + std::to_string(legendY + 20) +
           "\" stroke=\"#27ae60\" stroke-dasharray=\"4 3\"/>\n";
    svg += "<text x=\"" + std::to_string(left + 630) + "\" y=\"" + std::to_string(legendY + 24) +
           "\">55 frames per second</text>\n";
    return svg;
}

} // namespace

std::string svgChart(const std::vector<Measurement>& measurements, const std::string& subtitle) {
    const IlluminationModel models[] = {IlluminationModel::Phong, IlluminationModel::BlinnPhong,
                                        IlluminationModel::CookTorrance, IlluminationModel::Gooch};
    const LightKind kinds[] = {LightKind::Local, LightKind::Global, LightKind::Spot};
    const char* const kindTitles[] = {"local point lights", "global point lights", "spot lights"};
    const ChartAxes axes = chartAxes(measurements);
    const int width = left + 4 * panelW + 3 * gapX + 24;
    const int height = top + 3 * panelH + 2 * gapY + 96;

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
           " " + std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + std::to_string(left) +
           "\" y=\"26\" font-size=\"17\" font-weight=\"bold\">Frame time against light count: "
           "traditional and deferred shading</text>\n";
    svg += "<text x=\"" + std::to_string(left) + "\" y=\"46\" font-size=\"12\" fill=\"#444\">" +
           escapeXml(subtitle) + "</text>\n";
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 4; column++)
            svg += svgPanel(measurements, axes, row, column, models[column], kinds[row],
                            kindTitles[row]);
    return svg + svgLegend() + "</svg>\n";
}

double nsPerLitFragment(const Measurement& fewer, const Measurement& more) {
    const double fragments = (more.lightingFragments.median - fewer.lightingFragments.median) *
                             double(more.width) * more.height;
    const double ms = more.passes[int(FramePass::Lighting)].median -
                      fewer.passes[int(FramePass::Lighting)].median;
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
                        text +=
                            ", " + format("%.2f", ns / globalNs) + " times " + globalName + "'s";
                }
            }
            text += "\n";
        }
    }
    if (text.empty())
        return text;
    return "Lighting pass per lit fragment, beyond each state's fewest lights:\n" + text;
}

std::string summaryTable(const std::vector<Measurement>& measurements,
                         const std::vector<Fps55Result>& fps55) {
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

    const std::string size = measurements.empty()
                                 ? ""
                                 : " at " + std::to_string(measurements[0].width) + "x" +
                                       std::to_string(measurements[0].height);
    char cell[64];
    // One row per state, one column per light count, and the lights at 55 fps where asked.
    const auto grid = [&](const std::string& title, const Spread Measurement::*of, bool withFps55) {
        std::string grid = title + size + "\n";
        std::snprintf(cell, sizeof cell, "%-24s", "state");
        grid += cell;
        for (int lights : lightSet) {
            std::snprintf(cell, sizeof cell, " %11s", (std::to_string(lights) + " lights").c_str());
            grid += cell;
        }
        if (withFps55)
            grid += "  lights@55fps";
        grid += "\n";
        for (const std::string& state : states) {
            std::snprintf(cell, sizeof cell, "%-24s", state.c_str());
            grid += cell;
            for (int lights : lightSet) {
                const Measurement* m = find(measurements, state, lights);
                std::snprintf(cell, sizeof cell, " %11s",
                              m ? format("%.1f", (m->*of).median).c_str() : "-");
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
    std::string text = grid("Median frame time in ms", &Measurement::frame, !fps55.empty());
    // What a software GL spends on the drawing thread (vertices, triangle set-up, binning)
    // whatever the number of pixels.
    if (!measurements.empty())
        text +=
            grid("Median CPU time of the main thread per frame in ms", &Measurement::cpu, false);

    // How deferred shading fares against its promise, where the runs allow the comparison.
    const int most = sceneLights.maxLights;
    const std::string atMost = std::to_string(most) + " lights";
    std::string checks;
    for (const ShadingStateInfo& s : shadingStateTable) {
        if (s.method != ShadingMethod::Deferred || s.kind != LightKind::Local)
            continue;
        const Measurement* zero = find(measurements, s.name, 0);
        const Measurement* full = find(measurements, s.name, most);
        if (zero && full)
            checks += "  " + std::string(s.name) + ": " + atMost +
                      " / 0 lights = " + format("%.2f", full->frame.median / zero->frame.median) +
                      " (expected at most 2)\n";
        const char* forwardName =
            shadingStateTable[shadingStateIndex(ShadingMethod::Traditional, s.model, s.kind)].name;
        const Measurement* forward = find(measurements, forwardName, most);
        if (full && forward)
            checks += "  " + std::string(forwardName) + " / " + s.name + " at " + atMost + " = " +
                      format("%.2f", forward->frame.median / full->frame.median) +
                      " (expected at least 10)\n";
    }
    for (const Measurement& m : measurements)
        if (m.state.method == ShadingMethod::Deferred && m.lights == most && m.hasPasses)
            checks += "  " + std::string(m.state.name) + " at " + atMost + ", lighting pass " +
                      format("%.1f", m.passes[int(FramePass::Lighting)].median) + " ms of " +
                      format("%.1f", m.frame.median) + " ms\n";
    if (!checks.empty())
        text += "Deferred against traditional:\n" + checks;
    // Tiled forward shading against both, per state at the fewest and the most lights.
    std::string tiled;
    for (const ShadingStateInfo& s : shadingStateTable) {
        if (s.method != ShadingMethod::Tiled)
            continue;
        const char* others[] = {
            shadingStateTable[shadingStateIndex(ShadingMethod::Traditional, s.model, s.kind)].name,
            shadingStateTable[shadingStateIndex(ShadingMethod::Deferred, s.model, s.kind)].name};
        for (int lights : lightSet)
            for (const char* other : others) {
                const Measurement* mine = find(measurements, s.name, lights);
                const Measurement* theirs = find(measurements, other, lights);
                if (mine && theirs)
                    tiled += "  " + std::string(s.name) + " / " + other + " at " +
                             std::to_string(lights) + " lights = " +
                             format("%.3f", mine->frame.median / theirs->frame.median) + "\n";
            }
    }
    if (!tiled.empty())
        text += "Tiled forward against traditional and deferred:\n" + tiled;
    return text + litFragmentCosts(measurements);
}

} // namespace bench
