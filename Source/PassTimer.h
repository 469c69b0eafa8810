#pragma once

#include "FramePassObserver.h"

#include <GL/glew.h>

// Times the passes of a frame (FramePass), in one of three ways:
// - GL timer queries, one per pass, whose results are read when the GL has them: a few frames
//   late, never waiting for them (latest), or at once after glFinish (waitForLast);
// - glFinish at the end of each pass and the wall clock, which stalls the pipeline after every
//   pass but is right where timer queries are not: a software rasteriser resolves them on its
//   own threads and splits the time between the passes wrongly;
// - glFinish and the CPU time of all the process's threads: on a software rasteriser, the
//   work itself, which other load on the machine does not lengthen as it does the wall time
//   (for comparing two builds; it is not what a viewer waits).
// Used by the benchmark and by the overlay's pass times.
class PassTimer : public FramePassObserver {
public:
    enum class Method { TimerQueries, Finish, ProcessCpu };

    // Whether the GL offers timer queries at all (GL 3.3, ARB_timer_query or EXT_timer_query,
    // with a counter of some bits). Leaves no GL error behind.
    static bool hasTimerQueries();
    // Whether this GL renders in software (llvmpipe, softpipe, swrast): its timer queries do not
    // split a frame's time between the passes as they ran.
    static bool rendersInSoftware();
    // The method that gives true pass times on this GL without stalling it where it can.
    static Method methodForThisGl();

    explicit PassTimer(Method method);
    ~PassTimer() override;

    Method method() const { return how; }

    // Milliseconds on the clock that `method` times passes by: the wall clock, or the process's
    // CPU time for ProcessCpu, so that whole frames can be timed on the same one.
    static double clockMs(Method method);

    // Around the passes of one frame. With timer queries, a frame for which every set of
    // queries is still in flight is not timed, rather than waiting.
    void beginFrame();
    void endFrame();

    void passBegins(FramePass pass) override;
    void passEnds(FramePass pass) override;

    // The pass times in milliseconds of the latest frame whose times are in, without waiting
    // for the GL (NaN for a pass that frame did not draw); false while there is none.
    bool latest(double passMs[numFramePasses]);
    // Waits for the frame ended last and gives its pass times: for measuring frame by frame.
    void waitForLast(double passMs[numFramePasses]);

private:
    static constexpr int framesInFlight = 4;
    struct Frame {
        GLuint queries[numFramePasses] = {};
        bool timed[numFramePasses] = {};
        bool inFlight = false;
        long number = 0;
        double passMs[numFramePasses];
    };

    void collect();
    void read(Frame& frame);

    Method how;
    Frame frames[framesInFlight];
    Frame* current = nullptr; // the frame between beginFrame and endFrame, when timed
    Frame* last = nullptr;    // the frame ended last, when timed
    long frameNumber = 0;
    long latestNumber = -1;
    double latestMs[numFramePasses];
    double passStartMs = 0;
};
