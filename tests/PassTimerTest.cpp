// The pass timer: its values against passes of known cost for each method, and the timer-query
// path, which this GL would not choose on its own (a software rasteriser's queries split a
// frame wrongly), forced and watched query by query.
#include "GlTestEnvironment.h"

#include "PassTimer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using gltest::GlTest;

// The timer's GL_TIME_ELAPSED queries as the watch sees them: the entry points the timer calls
// are replaced through GLEW's pointers, so that every begin, availability check and read is
// seen, and availability and results can be made up where a test schedules them.
struct WatchedQuery {
    int frame = -1, pass = -1;  // what the test was drawing when the query was begun
    bool pending = false;       // ended, its result not read yet
    bool seenAvailable = false; // reported available since it ended
};

struct QueryWatch {
    // Made-up availability and results (frame * 10 + pass milliseconds) instead of the GL's.
    bool scripted = false;
    int delay[numFramePasses] = {}; // scripted: frames after its own that a query is available
    int stallUntil = 0;             // scripted: nothing is available before this frame
    bool waitAllowed = false;       // a read may wait (waitForLast)
    int frame = -1, pass = -1;      // what the test draws now
    GLuint active = 0;
    std::map<GLuint, WatchedQuery> queries;
    std::set<int> timedFrames; // frames with a query begun
    std::vector<std::string> faults;

    bool availableNow(const WatchedQuery& q) const {
        return frame >= stallUntil && frame >= q.frame + delay[q.pass];
    }
};
QueryWatch watch;

PFNGLBEGINQUERYPROC realBeginQuery;
PFNGLENDQUERYPROC realEndQuery;
PFNGLGETQUERYOBJECTIVPROC realGetQueryObjectiv;
PFNGLGETQUERYOBJECTUI64VPROC realGetQueryObjectui64v;

std::string describe(const WatchedQuery& q) {
    return "the query of frame " + std::to_string(q.frame) + ", pass " + std::to_string(q.pass);
}

void GLAPIENTRY beginQuery(GLenum target, GLuint id) {
    if (target == GL_TIME_ELAPSED) {
        WatchedQuery& q = watch.queries[id];
        if (q.pending)
            watch.faults.push_back(describe(q) + " was begun again in frame " +
                                   std::to_string(watch.frame) + " before its result was read");
        q = {watch.frame, watch.pass, false, false};
        watch.active = id;
        watch.timedFrames.insert(watch.frame);
    }
    realBeginQuery(target, id);
}

void GLAPIENTRY endQuery(GLenum target) {
    if (target == GL_TIME_ELAPSED)
        watch.queries[watch.active].pending = true;
    realEndQuery(target);
}

void GLAPIENTRY getQueryObjectiv(GLuint id, GLenum pname, GLint* params) {
    auto q = watch.queries.find(id);
    if (pname != GL_QUERY_RESULT_AVAILABLE || q == watch.queries.end())
        return realGetQueryObjectiv(id, pname, params);
    if (watch.scripted)
        *params = !q->second.pending || watch.availableNow(q->second) ? GL_TRUE : GL_FALSE;
    else
        realGetQueryObjectiv(id, pname, params);
    if (*params)
        q->second.seenAvailable = true;
}

void GLAPIENTRY getQueryObjectui64v(GLuint id, GLenum pname, GLuint64* params) {
    auto q = watch.queries.find(id);
    if (pname != GL_QUERY_RESULT || q == watch.queries.end())
        return realGetQueryObjectui64v(id, pname, params);
    if (!q->second.seenAvailable && !watch.waitAllowed)
        watch.faults.push_back(describe(q->second) + " was read in frame " +
                               std::to_string(watch.frame) + " before it was available");
    if (watch.scripted)
        *params = GLuint64(q->second.frame * 10 + q->second.pass) * 1000000;
    else
        realGetQueryObjectui64v(id, pname, params);
    q->second.pending = false;
}

// A full-screen quad whose fragments each take `iterations` dependent steps: GL work of a
// cost that the test sets, and that the compiler cannot fold.
const char* heavyFragment = R"(#version 120
uniform int iterations;
void main() {
    float x = gl_FragCoord.x * 0.001;
    for (int i = 0; i < iterations; i++)
        x = sin(x) * 1.0001 + 0.25;
    gl_FragColor = vec4(fract(x), 0.0, 0.0, 1.0);
}
)";

GLuint heavyProgram;
int heavyIterations = 256;

void drawHeavy() {
    glUseProgram(heavyProgram);
    glUniform1i(glGetUniformLocation(heavyProgram, "iterations"), heavyIterations);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glUseProgram(0);
}

// What drawing the heavy quad to the end costs on the method's clock: the median of three.
double heavyCostMs(PassTimer::Method method) {
    std::vector<double> ms;
    for (int i = 0; i < 3; i++) {
        glFinish();
        const double start = PassTimer::clockMs(method);
        drawHeavy();
        glFinish();
        ms.push_back(PassTimer::clockMs(method) - start);
    }
    std::sort(ms.begin(), ms.end());
    return ms[1];
}

class PassTimerTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        realBeginQuery = __glewBeginQuery;
        realEndQuery = __glewEndQuery;
        realGetQueryObjectiv = __glewGetQueryObjectiv;
        realGetQueryObjectui64v = __glewGetQueryObjectui64v;
        __glewBeginQuery = beginQuery;
        __glewEndQuery = endQuery;
        __glewGetQueryObjectiv = getQueryObjectiv;
        __glewGetQueryObjectui64v = getQueryObjectui64v;

        const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(shader, 1, &heavyFragment, nullptr);
        glCompileShader(shader);
        heavyProgram = glCreateProgram();
        glAttachShader(heavyProgram, shader);
        glLinkProgram(heavyProgram);
        glDeleteShader(shader);
        // Heavy enough to stand far above the timers' own noise on this machine.
        while (heavyCostMs(PassTimer::Method::Finish) < 40 && heavyIterations < (1 << 22))
            heavyIterations *= 2;
    }
    static void TearDownTestSuite() {
        glDeleteProgram(heavyProgram);
        __glewBeginQuery = realBeginQuery;
        __glewEndQuery = realEndQuery;
        __glewGetQueryObjectiv = realGetQueryObjectiv;
        __glewGetQueryObjectui64v = realGetQueryObjectui64v;
    }
    void SetUp() override {
        GlTest::SetUp();
        watch = QueryWatch();
    }
    void TearDown() override {
        for (const std::string& fault : watch.faults)
            ADD_FAILURE() << fault;
        watch = QueryWatch();
        GlTest::TearDown();
    }

    // Frame `n` through the timer, each pass tagged for the watch; the passes not in `drawn`
    // (a bit per pass) are left out, as frames leave out passes they have no work for.
    static void drawFrame(PassTimer& timer, int n, unsigned drawn = ~0u,
                          void (*work)(int pass, bool inside) = nullptr) {
        watch.frame = n;
        watch.pass = -1;
        timer.beginFrame();
        for (int p = 0; p < numFramePasses; p++) {
            if (!(drawn & (1u << p)))
                continue;
            if (work)
                work(p, false); // before the pass: belongs to none
            watch.pass = p;
            timer.passBegins(FramePass(p));
            if (work)
                work(p, true);
            timer.passEnds(FramePass(p));
        }
        timer.endFrame();
    }
};

// Which passes frame n draws: now and then one leaves out its sprites or its light animation.
unsigned passesOfFrame(int n) { return n % 3 == 1 ? 0x0f : n % 5 == 2 ? 0x1e : 0x1f; }

// When the scripted queries become available: frames of delay per pass, and a stall.
struct Schedule {
    const char* name;
    int delay[numFramePasses];
    int stallUntil;
};

void PrintTo(const Schedule& schedule, std::ostream* os) { *os << schedule.name; }

class TimerQueryScheduleTest : public PassTimerTest,
                               public ::testing::WithParamInterface<Schedule> {};

// Whatever the order and the lag in which the GL has the results, latest() reads none before it
// is available, begins none again before it is read, and gives, from the frame after the
// results of a frame are all in, exactly that frame's times, each at its own pass.
TEST_P(TimerQueryScheduleTest, ReadsEachFrameOnceAvailableAtItsOwnPasses) {
    const Schedule& schedule = GetParam();
    watch.scripted = true;
    std::copy(std::begin(schedule.delay), std::end(schedule.delay), watch.delay);
    watch.stallUntil = schedule.stallUntil;
    PassTimer timer(PassTimer::Method::TimerQueries);
    const int frames = schedule.stallUntil + 16;
    int shown = -1;
    for (int n = 0; n < frames; n++) {
        drawFrame(timer, n, passesOfFrame(n));
        // The newest frame timed whose queries are all available now.
        int ready = -1;
        for (int f : watch.timedFrames) {
            bool all = n >= schedule.stallUntil;
            for (int p = 0; p < numFramePasses; p++)
                all = all && (!(passesOfFrame(f) & (1u << p)) || n >= f + schedule.delay[p]);
            if (all)
                ready = f;
        }
        double ms[numFramePasses];
        const bool has = timer.latest(ms);
        ASSERT_EQ(has, ready >= 0) << "after frame " << n;
        if (!has)
            continue;
        // The frame whose times these are, by its Objects pass (drawn by every frame).
        const int f = int(std::lround(ms[int(FramePass::Objects)])) / 10;
        ASSERT_EQ(f, ready) << "after frame " << n;
        for (int p = 0; p < numFramePasses; p++) {
            if (passesOfFrame(f) & (1u << p))
                EXPECT_DOUBLE_EQ(ms[p], f * 10 + p) << "frame " << f << ", pass " << p;
            else
                EXPECT_TRUE(std::isnan(ms[p])) << "frame " << f << " did not draw pass " << p;
        }
        EXPECT_GE(f, shown);
        shown = f;
    }
    // A frame is left untimed only while a ring of several frames waits for results: with
    // results two frames late every frame is timed, and a stall leaves the frames before it.
    const int maxDelay = *std::max_element(std::begin(schedule.delay), std::end(schedule.delay));
    for (int n = 0; n < frames; n++) {
        if (maxDelay < 3 && (n >= schedule.stallUntil || n < 3)) {
            EXPECT_TRUE(watch.timedFrames.count(n)) << "frame " << n << " was not timed";
        }
    }

    // Waiting for the frame ended last gives its times, whatever is in.
    watch.waitAllowed = true;
    double ms[numFramePasses];
    timer.waitForLast(ms);
    EXPECT_DOUBLE_EQ(ms[int(FramePass::Objects)], (frames - 1) * 10 + 2);
}

INSTANTIATE_TEST_SUITE_P(
    PassTimer, TimerQueryScheduleTest,
    ::testing::Values(Schedule{"AtOnce", {0, 0, 0, 0, 0}, 0},
                      Schedule{"TwoFramesLate", {2, 2, 2, 2, 2}, 0},
                      // A GL need not finish queries in the order they ended.
                      Schedule{"LastPassFirst", {2, 2, 2, 2, 0}, 0},
                      Schedule{"FirstPassLast", {2, 0, 0, 0, 0}, 0},
                      // Longer than the ring holds frames: frames go untimed, none is lost.
                      Schedule{"StallLongerThanTheRing", {1, 1, 1, 1, 1}, 12}),
    [](const ::testing::TestParamInfo<Schedule>& info) { return info.param.name; });

// Whether this GL's timer queries split a frame as it ran, as the timer's choice of method
// assumes they do where it picks them. Zink's are Vulkan timestamps, which lavapipe takes in
// order on its one queue, unlike llvmpipe's own.
bool queriesSplitTruly() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return !PassTimer::rendersInSoftware() || std::string(renderer).rfind("zink", 0) == 0;
}

// A pass of known cost for each method, with the same work queued between the passes, where it
// belongs to no pass: the work lands in its own pass and only there.
struct CostCase {
    const char* name;
    PassTimer::Method method;
    bool sleeps; // the pass sleeps 30 ms instead of drawing
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

class PassCostTest : public PassTimerTest, public ::testing::WithParamInterface<CostCase> {};

bool sleepsInPass;
// The lighting pass's work, and the same drawn before the first pass.
void heavyLighting(int pass, bool inside) {
    if (!inside && pass == 0)
        drawHeavy();
    else if (inside && pass == int(FramePass::Lighting))
        sleepsInPass ? std::this_thread::sleep_for(std::chrono::milliseconds(30)) : drawHeavy();
}

TEST_P(PassCostTest, TheCostlyPassReadsItsCostAndTheOthersFarLess) {
    const CostCase& c = GetParam();
    sleepsInPass = c.sleeps;
    // The work on the method's clock; a sleep is 30 ms of the wall clock and no CPU time.
    const double heavyMs = heavyCostMs(c.method);
    const double expectedMs = !c.sleeps                               ? heavyMs
                              : c.method == PassTimer::Method::Finish ? 30.0
                                                                      : 0.0;
    PassTimer timer(c.method);
    double ms[numFramePasses];
    int n = 0;
    // Timer queries are read some frames late.
    do {
        drawFrame(timer, n, 0x1f, heavyLighting);
        glutSwapBuffers();
    } while (!timer.latest(ms) && ++n < 10);
    ASSERT_LT(n, 10) << "no pass times after 10 frames";
    // Then each pass's median over five frames' times: a frame in which the machine's other
    // load took the GL's threads away during some pass would otherwise credit that pass with
    // the wait. A frame's times are new when they differ from the last ones read.
    std::vector<double> frames[numFramePasses];
    const auto add = [&frames](const double* t) {
        for (int p = 0; p < numFramePasses; p++)
            frames[p].push_back(t[p]);
    };
    add(ms);
    for (int f = 0; f < 30 && frames[0].size() < 5; f++) {
        drawFrame(timer, ++n, 0x1f, heavyLighting);
        glutSwapBuffers();
        double next[numFramePasses];
        const auto same = [](double a, double b) {
            return a == b || (std::isnan(a) && std::isnan(b)); // the passes not drawn
        };
        if (timer.latest(next) && !std::equal(next, next + numFramePasses, ms, same)) {
            std::copy(next, next + numFramePasses, ms);
            add(ms);
        }
    }
    ASSERT_EQ(frames[0].size(), 5u) << "no five frames' pass times after 30 more frames";
    for (int p = 0; p < numFramePasses; p++) {
        std::vector<double>& t = frames[p];
        if (std::any_of(t.begin(), t.end(), [](double v) { return std::isnan(v); })) {
            ms[p] = NAN; // a pass not drawn
            continue;
        }
        std::sort(t.begin(), t.end());
        ms[p] = t[2];
    }

    std::ostringstream times;
    for (double t : ms)
        times << " " << t;
    SCOPED_TRACE("pass times:" + times.str() + " ms; the work alone " + std::to_string(heavyMs) +
                 " ms");
    const int lighting = int(FramePass::Lighting);
    if (expectedMs > 0) {
        // The draw's wall time moves with the machine's load between its measurement and the
        // frame's: a quarter of it still tells the pass that did it from one that did nothing.
        EXPECT_GE(ms[lighting], c.sleeps ? expectedMs : 0.25 * expectedMs);
    } else {
        EXPECT_LT(ms[lighting], 5.0);
    }
    for (int p = 0; p < numFramePasses; p++) {
        // The frame draws the first five passes only; the others are not timed.
        if (!(0x1f >> p & 1)) {
            EXPECT_TRUE(std::isnan(ms[p])) << "pass " << p;
            continue;
        }
        EXPECT_GE(ms[p], 0.0) << "pass " << p;
        if (p != lighting && (c.method != PassTimer::Method::TimerQueries || queriesSplitTruly())) {
            // Against what the costly pass read in the same frame: under load the whole frame
            // stretches, and the work queued before the first pass is as much as that pass's.
            EXPECT_LT(ms[p], std::max(0.5 * ms[lighting], 5.0)) << "pass " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PassTimer, PassCostTest,
    ::testing::Values(CostCase{"FinishDraws", PassTimer::Method::Finish, false},
                      CostCase{"FinishSleeps", PassTimer::Method::Finish, true},
                      CostCase{"ProcessCpuDraws", PassTimer::Method::ProcessCpu, false},
                      CostCase{"ProcessCpuSleeps", PassTimer::Method::ProcessCpu, true},
                      CostCase{"TimerQueriesDraw", PassTimer::Method::TimerQueries, false}),
    [](const ::testing::TestParamInfo<CostCase>& info) { return info.param.name; });

// The probe leaves no GL error, on a GL with timer queries or without (the same test runs with
// them hidden, where EXPECT_TIMER_QUERIES says what it must find). Only a GL that claims them
// and refuses their target (EXPECT_TIMER_QUERY_REFUSAL) has an error to report on the debug
// output; any other is asked nothing it could refuse.
TEST_F(PassTimerTest, ProbeLeavesNoGlError) {
    const bool has = PassTimer::hasTimerQueries();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (const char* expected = std::getenv("EXPECT_TIMER_QUERIES")) {
        EXPECT_EQ(has, std::string(expected) == "1");
    }
    EXPECT_EQ(PassTimer::methodForThisGl(), has && !PassTimer::rendersInSoftware()
                                                ? PassTimer::Method::TimerQueries
                                                : PassTimer::Method::Finish);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glFinish();
    const bool refusal = std::getenv("EXPECT_TIMER_QUERY_REFUSAL") != nullptr;
    for (const std::string& error : gltest::takeGlErrors()) {
        EXPECT_TRUE(refusal) << error;
        EXPECT_NE(error.find("glGetQuery"), std::string::npos) << error;
    }
}

} // namespace
