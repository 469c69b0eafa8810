// Someone who wants to know where the passes of a frame begin and end, e.g. to time each one.
// No GL here: the benchmark's reports name the passes too.
#pragma once

// The passes of one frame: the light animation; the state's activation (forward: lights into
// eye space; deferred: G-buffer bound and cleared); the objects; the lighting phase (the
// state's deactivate: the whole deferred lighting); the light sprites. Between the activation
// and the objects, where a state asks for them: the objects' depth pre-pass (forward states),
// then each tile's depth range and the light lists (tiled states), numbered after the five
// every frame has.
enum class FramePass {
    Animation,
    Activate,
    Objects,
    Lighting,
    Sprites,
    DepthPrepass,
    TileDepths,
    LightAssignment
};
constexpr int numFramePasses = 8;

class FramePassObserver {
public:
    virtual ~FramePassObserver() = default;
    virtual void passBegins(FramePass pass) = 0;
    virtual void passEnds(FramePass pass) = 0;
};
