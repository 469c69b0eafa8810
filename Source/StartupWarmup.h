#pragma once

#include "FrameInspector.h"
#include "LightTornados.h"

#include <array>
#include <functional>

// The driver compiles what a state needs (each combination of programs and GL state) at its
// first draw, which stalls that frame by a tenth of a second or more per state. Rather than
// making the first frame wait for all of them, each frame of the first few draws one state
// not drawn yet, clipped to a small square that is then cleared, so that no later switch
// stalls. The state is drawn at each light count where its frame takes another path, and
// through each of the inspector's passes, so that no later light count or key stalls either.
class StartupWarmup {
public:
    // The side of the square, in pixels: one whole block of a rasteriser. A software
    // rasteriser shades blocks of 4 x 4 pixels, and draws blocks that a triangle covers whole
    // by other code than blocks it covers in part: a single pixel is never a whole block, the
    // square has both kinds.
    static constexpr int squareSide = 4;

    // The light counts each state is drawn at: none (a deferred frame without lights has a last
    // pass of its own, and draws no light sprites), and either side of the count from which a
    // forward frame draws its depth pre-pass.
    static std::array<unsigned short, 3> lightCounts();

    // Draws the next state of the lights' factory not drawn yet through `drawFrame` (which
    // draws a frame with the lights' current state, without clearing), at each of lightCounts,
    // and then, with `inspector` (if any), its light count and view at each count with lights,
    // in the window's bottom-left square only; clears that square and puts the state, the light
    // count and the inspector's modes in force back. The lights do not move twice in the frame:
    // the animation steps by the time since its last step. Returns false, drawing nothing, once
    // every state was drawn.
    bool drawNextState(LightTornados* lights, const std::function<void()>& drawFrame,
                       FrameInspector* inspector = nullptr);

    bool finished() const { return next >= numShadingStates; }

private:
    int next = 0;
};
