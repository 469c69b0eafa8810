/*
 * Lends the lights one factory state per call, for a single clipped draw.
 */
#include "StartupWarmup.h"

bool StartupWarmup::drawNextState(LightTornados* lights, const std::function<void()>& drawFrame) {
    if (finished())
        return false;
    ShadingState* current = lights->shadingState;
    lights->shadingState = lights->shadingStateFactory->states[next++];
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, squareSide, squareSide);
    drawFrame();
    // The scissor limits glClear too: disabled earlier, the whole frame would be wiped.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    lights->shadingState = current;
    return true;
}
