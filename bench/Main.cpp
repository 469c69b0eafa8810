// shading-bench: draws the demonstration's scene with chosen shading states and light counts,
// times the frames and their passes, and writes the results as tables, a chart and images.

#include "BenchOptions.h"
#include "BenchReport.h"
#include "BenchScene.h"
#include "DeferShader.h"
#include "StartupWarmup.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace bench;

namespace {

// The progress bar on standard error: redrawn in place on a terminal, one line per step
// otherwise, so that logs stay readable.
class Progress {
public:
    explicit Progress(int total) : total(total), start(std::chrono::steady_clock::now()) {}

    void show(const std::string& what) {
        const int width = 30;
        const int filled = total > 0 ? done * width / total : width;
        const long seconds =
            long(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::fprintf(stderr, "%s[%s%s] %d/%d %ldm%02lds %-44s%s", terminal ? "\r" : "",
                     std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                     done, total, seconds / 60, seconds % 60, what.c_str(), terminal ? "" : "\n");
        std::fflush(stderr);
    }
    void step() { done++; }
    void finish() {
        show("done");
        if (terminal)
            std::fputc('\n', stderr);
    }

private:
    int total;
    int done = 0;
    std::chrono::steady_clock::time_point start;
    bool terminal = isatty(STDERR_FILENO);
};

PassTimer::Method timingMethod(const std::string& passTiming) {
    return passTiming == "finish" ? PassTimer::Method::Finish
           : passTiming == "cpu"  ? PassTimer::Method::ProcessCpu
                                  : PassTimer::Method::TimerQueries;
}

const char* timingDescription(PassTimer::Method method) {
    switch (method) {
    case PassTimer::Method::Finish:
        return "glFinish after each pass and the clock";
    case PassTimer::Method::ProcessCpu:
        return "glFinish after each pass and the process's CPU time";
    case PassTimer::Method::TimerQueries:
        break;
    }
    return "GL timer queries";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "shading-bench: %s\n", message.c_str());
    return 1;
}

// Warm-up frames (the driver compiles program variants at their first draws), then the timed
// frames, with the state and light count set.
Measurement measure(BenchScene& scene, const ShadingStateInfo& state, int lights,
                    const Options& o) {
    scene.selectState(state.name);
    scene.setLights(lights);
    for (int i = 0; i < o.warmup; i++)
        scene.drawFrame();
    std::vector<double> frames, cpu, fragments, objectsFragments, passes[numFramePasses];
    for (int i = 0; i < o.frames; i++) {
        const FrameTimes times = scene.drawFrame();
        frames.push_back(times.frameMs);
        cpu.push_back(times.cpuMs);
        fragments.push_back(times.lightingFragmentsPerPixel);
        objectsFragments.push_back(times.objectsFragmentsPerPixel);
        for (int pass = 0; pass < numFramePasses; pass++)
            passes[pass].push_back(times.passMs[pass]);
    }
    Measurement m{state,
                  lights,
                  o.width,
                  o.height,
                  o.frames,
                  spreadOf(frames),
                  scene.timesPasses(),
                  o.passTiming,
                  {},
                  spreadOf(cpu),
                  spreadOf(fragments),
                  spreadOf(objectsFragments)};
    for (int pass = 0; pass < numFramePasses; pass++)
        m.passes[pass] = spreadOf(passes[pass]);
    return m;
}

// The most lights whose median frame time stays under 1/55 s, by bisection over all light counts:
// the demonstration adds lights only while it runs faster than that.
Fps55Result lightsAt55(BenchScene& scene, const ShadingStateInfo& state, const Options& o) {
    Fps55Result result{state, o.width, o.height, o.frames, 0, 0, 0, false};
    findLightsAt55([&](int lights) { return measure(scene, state, lights, o).frame.median; },
                   result);
    return result;
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return bool(file.flush());
}

namespace fs = std::filesystem;

// The window's last frame as <state>.png and, for the first deferred state, the G-buffer's
// three textures; false, with `error` set, when a file cannot be written.
bool writeStateImages(BenchScene& scene, const ShadingStateInfo& state, const fs::path& folder,
                      bool& gBufferWritten, std::string& error) {
    const fs::path png = folder / (std::string(state.name) + ".png");
    if (!writePng(png.string(), scene.readWindow())) {
        error = "cannot write " + png.string();
        return false;
    }
    if (state.method != ShadingMethod::Deferred || gBufferWritten)
        return true;
    const char* const names[] = {"gbuffer-colour", "gbuffer-position", "gbuffer-normal"};
    const std::vector<Image> gBuffer = scene.readGBuffer();
    for (int t = 0; t < 3; t++) {
        const fs::path path = folder / (std::string(names[t]) + ".png");
        if (!writePng(path.string(), gBuffer[t])) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    gBufferWritten = true;
    return true;
}

// Each state's first frame at each light count asked for, in that order, drawn before any
// other frame of it (or, with --warmed-first-use, after the program's start-up warm-up), and
// the median of its next three: what the driver compiles at a state's first draw, or at the
// first draw of a path a light count selects, shows as the difference. Returns first-use.csv's
// text.
std::string measureFirstUse(BenchScene& scene, const Options& options, Progress& progress) {
    std::string csv = "state,lights,first_frame_ms,next_frames_median_ms\n";
    if (options.warmedFirstUse) {
        progress.show("start-up warm-up");
        Demonstration* demo = scene.demonstration();
        scene.setLights(options.lights.front());
        StartupWarmup warmup;
        while (warmup.drawNextState(
            demo->lightTornados, [demo] { demo->draw(); }, scene.frameInspector()))
            glFinish();
    }
    std::vector<double> firsts, nexts;
    double worst = 0;
    std::string worstAt;
    for (const ShadingStateInfo& state : options.states) {
        progress.show(std::string(state.name) + ", first frames");
        scene.selectState(state.name);
        for (const int lights : options.lights) {
            scene.setLights(lights);
            const double first = scene.drawFrame().frameMs;
            std::vector<double> next;
            for (int i = 0; i < 3; i++)
                next.push_back(scene.drawFrame().frameMs);
            const double median = spreadOf(next).median;
            char row[160];
            std::snprintf(row, sizeof row, "%s,%d,%.1f,%.1f\n", state.name, lights, first, median);
            csv += row;
            std::fprintf(stderr, "%s%s, %d lights: first frame %.1f ms, next %.1f ms\n",
                         isatty(STDERR_FILENO) ? "\n" : "", state.name, lights, first, median);
            firsts.push_back(first);
            nexts.push_back(median);
            if (first / median > worst) {
                worst = first / median;
                worstAt = std::string(state.name) + ", " + std::to_string(lights) + " lights";
            }
        }
        progress.step();
    }
    std::fprintf(stderr,
                 "First frames: median %.1f ms against %.1f ms for the next ones; the worst is "
                 "%.2f times its next ones (%s)\n",
                 spreadOf(firsts).median, spreadOf(nexts).median, worst, worstAt.c_str());
    return csv;
}

// Every state at every light count asked for, with its images if asked; false, with `error`
// set, on a file that cannot be written or a GL error.
bool measureAll(BenchScene& scene, const Options& options, Progress& progress,
                std::vector<Measurement>& measurements, std::string& error) {
    bool gBufferWritten = false;
    for (const ShadingStateInfo& state : options.states) {
        for (int lights : options.lights) {
            progress.show(std::string(state.name) + ", " + std::to_string(lights) + " lights");
            measurements.push_back(measure(scene, state, lights, options));
            progress.step();
        }
        // The window still holds the last frame: this state at the most lights asked for.
        if (options.images && !writeStateImages(scene, state, fs::path(options.out) / "images",
                                                gBufferWritten, error))
            return false;
        if (GLenum glError = glGetError(); glError != GL_NO_ERROR) {
            error =
                "GL error " + std::to_string(glError) + " while drawing " + std::string(state.name);
            return false;
        }
    }
    return true;
}

// results.csv, the three charts (chart.svg, passes.svg, speedup.svg) and, if measured,
// fps55.csv; false, with `error` set, when one cannot be written.
bool writeResults(const Options& options, const std::vector<Measurement>& measurements,
                  const std::vector<Fps55Result>& fps55, std::string& error) {
    const fs::path out = options.out;
    std::string csv = csvHeader() + "\n";
    for (const Measurement& m : measurements)
        csv += csvRow(m) + "\n";
    const std::string subtitle =
        std::to_string(options.width) + "x" + std::to_string(options.height) + ", " +
        std::to_string(options.frames) + " timed frames after " + std::to_string(options.warmup) +
        " warm-up frames; passes timed by " + timingDescription(timingMethod(options.passTiming)) +
        "; " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::vector<std::pair<fs::path, std::string>> files = {
        {out / "results.csv", csv},
        {out / "chart.svg", svgChart(measurements, subtitle)},
        {out / "passes.svg", svgPassChart(measurements, subtitle)},
        {out / "speedup.svg", svgSpeedupChart(measurements, subtitle)}};
    if (options.fps55) {
        std::string table = fps55CsvHeader() + "\n";
        for (const Fps55Result& r : fps55)
            table += fps55CsvRow(r) + "\n";
        files.push_back({out / "fps55.csv", table});
    }
    for (const auto& [path, text] : files)
        if (!writeText(path, text)) {
            error = "cannot write " + path.string();
            return false;
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "shading-bench: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage("shading-bench").c_str(), stdout);
        return 0;
    }
    if (!fs::is_directory("Source/ShaderPrograms") || !fs::is_directory("3dModels"))
        return fail("run me from the repository root, after a build (Source/ShaderPrograms/ and "
                    "3dModels/ are read from there)");
    const fs::path out = options.out;
    const fs::path folder = options.images ? out / "images" : out;
    std::error_code made;
    fs::create_directories(folder, made);
    if (made)
        return fail("cannot create " + folder.string() + ": " + made.message());

    // GLUT's own options are not offered: the command line is ours.
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    if (!openWindow(options.width, options.height, error))
        return fail(error);
    if (options.lightBands == "rectangles")
        DeferShader::preferRectangleBands();
    std::fprintf(stderr, "Loading the scene and compiling the %d states...\n", numShadingStates);
    BenchScene scene(options.angle, timingMethod(options.passTiming));
    scene.advanceLightsTo(options.time);
    // The program always has an inspector, which the warm-up draws through.
    if (options.inspect != "off" || options.warmedFirstUse)
        scene.inspect(options.inspect);
    const int steps = int(options.states.size() * options.lights.size()) +
                      (options.fps55 ? int(options.states.size()) : 0) +
                      (options.firstUse ? int(options.states.size()) : 0);
    Progress progress(steps);
    // First, before the check below draws a state.
    if (options.firstUse &&
        !writeText(out / "first-use.csv", measureFirstUse(scene, options, progress)))
        return fail("cannot write " + (out / "first-use.csv").string());
    scene.selectState("DeferPhongLocal");
    scene.setLights(sceneLights.maxLights);
    if (!scene.lightsStayPut())
        return fail("the lights moved although no time passed");
    if (!scene.timesPasses())
        std::fprintf(stderr, "This GL has no timer queries: only whole frames are timed "
                             "(--pass-timing finish times the passes by the clock).\n");

    std::vector<Measurement> measurements;
    if (!measureAll(scene, options, progress, measurements, error))
        return fail(error);
    std::vector<Fps55Result> fps55;
    if (options.fps55)
        for (const ShadingStateInfo& state : options.states) {
            progress.show(std::string(state.name) + ", lights at 55 fps");
            fps55.push_back(lightsAt55(scene, state, options));
            progress.step();
        }
    progress.finish();
    if (!writeResults(options, measurements, fps55, error))
        return fail(error);

    std::printf("%s", summaryTable(measurements, fps55).c_str());
    std::printf("GL: %s; passes timed by %s\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                !scene.timesPasses()
                    ? (scene.hasTimerQueries() ? "the overlay's pass timer (--inspect pass-times)"
                                               : "nothing (no timer queries)")
                    : timingDescription(timingMethod(options.passTiming)));
    std::printf("Written: %s and the charts chart.svg, passes.svg and speedup.svg beside it\n",
                (out / "results.csv").string().c_str());
    return 0;
}
