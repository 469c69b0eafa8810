// Makes the test process's GL look like another driver's, so that the program's choices by
// capability, and their fallbacks, are drawn for real on the one GL the tests have. Linked
// only into the executables that test another driver: it replaces GL entry points for the
// whole process.
#pragma once

#include <string>
#include <vector>

namespace gltest {

struct DriverQuirks {
    // Lines no wider than this, as the GL reports and draws them (0: the GL's own limit).
    // Intel's GPUs under Mesa draw aliased lines at most 7.375 pixels wide.
    float widestLine = 0;
    // Uniforms that the compiler dropped still have a location, which takes values to no
    // effect, as some drivers keep them.
    bool unusedUniformsActive = false;
    // The window's depth buffer is 24-bit depth with 8-bit stencil, a format that the
    // off-screen targets' depth does not share.
    bool windowDepthStencil = false;
    // The compiler refuses geometry programs that may emit more vertices than this (0: no
    // such limit), as one that counts outputs more dearly than the GL's limits say would.
    int geometryVerticesAtMost = 0;
    // A pipeline whose fragment stage is fixed function runs a variant of its vertex program,
    // compiled on its own, that multiplies the position by the model-view and projection
    // matrices one after the other instead of by their product: what a compiler that
    // optimises each pipeline apart may do. A program that declares gl_Position invariant
    // runs as it is in every pipeline.
    bool positionsVaryWithoutFragmentStage = false;
};

// Takes effect when the test environment opens the window: call it from a static initialiser
// of the test executable.
void emulateDriver(const DriverQuirks& quirks);

// A GLX that lists `extensions` (null: the real list) and, for the swap-control extensions,
// records the interval requests instead of making them. Takes effect at once.
void emulateGlxExtensions(const char* extensions);

struct SwapIntervalRequest {
    std::string function; // "glXSwapIntervalEXT" or "glXSwapIntervalMESA"
    int interval;
};
// The requests recorded since the last call; empties the list.
std::vector<SwapIntervalRequest> takeSwapIntervalRequests();

} // namespace gltest
