// What the benchmark measured and the files it writes from it: the CSV tables, the SVG chart
// and the summary printed at the end. No GL here.
#pragma once

#include "BenchOptions.h"
#include "FramePassObserver.h"

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Median and spread of one figure, in milliseconds; NaN when nothing was measured.
struct Spread {
    double median, p10, p90;
};

// Percentiles with linear interpolation between the sorted samples.
Spread spreadOf(std::vector<double> samples);

// The name of a pass, numbered as FramePass numbers them.
const char* passName(int pass);

struct Measurement {
    ShadingStateInfo state;
    int lights, width, height, frames;
    Spread frame;                  // from the clear to the end of glFinish, on passTiming's clock
    bool hasPasses;                // false when the passes could not be timed
    std::string passTiming;        // "queries", "finish" or "cpu"
    Spread passes[numFramePasses]; // per pass, timed as passTiming says
    Spread cpu;                    // the main thread's CPU time over the frame
    Spread lightingFragments;      // fragments drawn in the lighting phase per window pixel
    // Fragments that passed the depth test in the objects pass per window pixel: 1 where every
    // pixel is shaded once, more where objects drawn later cover those drawn before.
    Spread objectsFragments;
};

// The most lights a state draws under 1/55 s per frame (median), found by bisection.
struct Fps55Result {
    ShadingStateInfo state;
    int width, height, frames;
    int lights;          // 0 also when even 0 lights are too slow (see zeroLightsMs)
    double medianMs;     // median frame time at `lights`
    double zeroLightsMs; // median frame time at 0 lights
    bool fastEnough;     // whether 0 lights already stay under 1/55 s
};

constexpr double fps55FrameMs = 1000.0 / 55.0;

// Bisection over 0 to sceneLights.maxLights for the most lights whose median frame time, as
// `medianMsAt` measures it, stays under 1/55 s; the frame time grows with the light count. Fills
// the lights, medianMs, zeroLightsMs and fastEnough fields of `result`.
void findLightsAt55(const std::function<double(int lights)>& medianMsAt, Fps55Result& result);

std::string csvHeader();
std::string csvRow(const Measurement& m);
std::string fps55CsvHeader();
std::string fps55CsvRow(const Fps55Result& r);

// Frame time against light count: one panel per illumination model and light kind, a line per
// method in it (traditional, deferred, tiled forward), on a shared logarithmic time axis.
std::string svgChart(const std::vector<Measurement>& measurements, const std::string& subtitle);

// How many times as fast as traditional shading the deferred and the tiled forward state of each
// panel are, against light count, on a shared logarithmic axis with the 1x line.
std::string svgSpeedupChart(const std::vector<Measurement>& measurements,
                            const std::string& subtitle);

// Each state's median frame at the run's largest light count as a bar split into its passes,
// the states grouped by method.
std::string svgPassChart(const std::vector<Measurement>& measurements, const std::string& subtitle);

// What one more fragment shaded by the light programs costs the lighting pass, in ns, from two
// measurements of one deferred state: the lighting time between them over the lit fragments
// between them. NaN without pass times or without more fragments.
double nsPerLitFragment(const Measurement& fewer, const Measurement& more);

// Median frame times per state and light count, the lights at 55 fps when found, how the
// measured figures compare with what deferred shading is expected to achieve, and what a lit
// fragment costs the deferred states.
std::string summaryTable(const std::vector<Measurement>& measurements,
                         const std::vector<Fps55Result>& fps55);

} // namespace bench
