// Someone who wants to know where the passes of a frame begin and end, e.g. to time each one.
// No GL here: the benchmark's reports name the passes too.
#pragma once

// The passes of one frame, in drawing order: the light animation; the state's activation
// (forward: lights into eye space; deferred: G-buffer bound and cleared); the objects; the
// lighting phase (the state's deactivate: the whole deferred lighting); the light sprites.
enum class FramePass { Animation, Activate, Objects, Lighting, Sprites };
constexpr int numFramePasses = 5;

class FramePassObserver {
public:
    virtual ~FramePassObserver() = default;
    virtual void passBegins(FramePass pass) = 0;
    virtual void passEnds(FramePass pass) = 0;
};
