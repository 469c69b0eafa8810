// Records when every frame is presented, for measuring a program from outside without changing
// it: preload this library (LD_PRELOAD) and name a file in FRAME_PROBE_FILE; each buffer swap
// appends one line, the seconds since the process started.
#include <GL/glx.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

const double start = seconds();
FILE* output = nullptr;

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    next(display, drawable);
    if (!output) {
        const char* file = getenv("FRAME_PROBE_FILE");
        output = fopen(file ? file : "/dev/null", "w");
        if (!output)
            return;
    }
    fprintf(output, "%.6f\n", seconds() - start);
    fflush(output);
}
