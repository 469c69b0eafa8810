#include "PassTimer.h"

#include "GlFeatures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>

// Whether the GL names timer queries by its version (3.3 has them in its core) or an extension.
// Read from the GL, not from GLEW's flags: with glewExperimental, those say whether the entry
// points were found, which they are on any GL that has them in any form.
static bool namesTimerQueries() {
    if (glVersionNumber(glGetString(GL_VERSION)) >= 303)
        return true;
    return glListsExtension("GL_ARB_timer_query") || glListsExtension("GL_EXT_timer_query");
}

bool PassTimer::hasTimerQueries() {
    if (!namesTimerQueries())
        return false;
    // A GL may claim the version and still refuse the target (Mesa with GL_EXT_timer_query
    // hidden does), leaving `bits` as it was: that error is the probe's, and must not be blamed
    // on what is drawn next. Errors from before are left alone where the probe raised none.
    GLint bits = -1;
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &bits);
    if (bits < 0) {
        glGetError();
        return false;
    }
    return bits > 0;
}

bool PassTimer::rendersInSoftware() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(renderer, name))
            return true;
    return false;
}

PassTimer::Method PassTimer::methodForThisGl() {
    return hasTimerQueries() && !rendersInSoftware() ? Method::TimerQueries : Method::Finish;
}

double PassTimer::clockMs(Method method) {
    if (method == Method::ProcessCpu) {
        timespec now;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        // For example, 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
        return now.tv_sec * 1e3 + now.tv_nsec * 1e-6;
    }
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PassTimer::PassTimer(Method method) : how(method) {
    if (how == Method::TimerQueries)
        for (Frame& frame : frames)
            glGenQueries(numFramePasses, frame.queries);
    std::fill(std::begin(latestMs), std::end(latestMs), NAN);
}

PassTimer::~PassTimer() {
    if (how == Method::TimerQueries)
        for (Frame& frame : frames)
            glDeleteQueries(numFramePasses, frame.queries);
}

void PassTimer::beginFrame() {
    current = nullptr;
    if (how == Method::TimerQueries) {
        collect();
        for (Frame& frame : frames)
            if (!frame.inFlight) {
                current = &frame;
                break;
            }
    } else {
        current = &frames[0];
    }
    if (!current)
        return;
    current->number = frameNumber++;
    std::fill(std::begin(current->timed), std::end(current->timed), false);
    std::fill(std::begin(current->passMs), std::end(current->passMs), NAN);
}

void PassTimer::endFrame() {
    last = current;
    if (!current)
        return;
    if (how == Method::TimerQueries) {
        current->inFlight = true;
    } else {
        std::copy(std::begin(current->passMs), std::end(current->passMs), latestMs);
        latestNumber = current->number;
    }
    current = nullptr;
}

void PassTimer::passBegins(FramePass pass) {
    if (!current)
        return;
    if (how == Method::TimerQueries) {
        glBeginQuery(GL_TIME_ELAPSED, current->queries[int(pass)]);
    } else {
        // Work queued before the pass (between passes, or before the frame) is no part of it.
        glFinish();
        passStartMs = clockMs(how);
    }
}

void PassTimer::passEnds(FramePass pass) {
    if (!current)
        return;
    current->timed[int(pass)] = true;
    if (how == Method::TimerQueries) {
        glEndQuery(GL_TIME_ELAPSED);
    } else {
        // Without this wait the clock would be read once the commands were issued, not once they
        // were carried out.
        glFinish();
        current->passMs[int(pass)] = clockMs(how) - passStartMs;
    }
}

// Reads the frame's results, waiting for them where they are not in yet.
void PassTimer::read(Frame& frame) {
    for (int pass = 0; pass < numFramePasses; pass++) {
        if (!frame.timed[pass])
            continue;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(frame.queries[pass], GL_QUERY_RESULT, &nanoseconds);
        frame.passMs[pass] = double(nanoseconds) * 1e-6;
    }
    frame.inFlight = false;
    // Slots are visited in array order, not by age: with frame 2 in slot 0 and frame 1 in slot 1,
    // frame 2 is read first and frame 1 must not replace it.
    if (frame.number > latestNumber) {
        std::copy(std::begin(frame.passMs), std::end(frame.passMs), latestMs);
        latestNumber = frame.number;
    }
}

// Reads every frame in flight whose results are all in, without waiting. Each query is asked:
// the GL need not finish them in the order they ended.
void PassTimer::collect() {
    for (Frame& frame : frames) {
        if (!frame.inFlight)
            continue;
        GLint available = GL_TRUE;
        for (int pass = 0; pass < numFramePasses && available; pass++)
            if (frame.timed[pass])
                glGetQueryObjectiv(frame.queries[pass], GL_QUERY_RESULT_AVAILABLE, &available);
        if (available)
            read(frame);
    }
}

bool PassTimer::latest(double passMs[numFramePasses]) {
    if (how == Method::TimerQueries)
        collect();
    std::copy(std::begin(latestMs), std::end(latestMs), passMs);
    return latestNumber >= 0;
}

// Call it before the next beginFrame, which may clear and reuse the slot that last points to.
void PassTimer::waitForLast(double passMs[numFramePasses]) {
    std::fill(passMs, passMs + numFramePasses, NAN);
    if (!last)
        return;
    if (how == Method::TimerQueries && last->inFlight)
        read(*last);
    std::copy(std::begin(last->passMs), std::end(last->passMs), passMs);
}
