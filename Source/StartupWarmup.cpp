#include "StartupWarmup.h"

#include "TradShader.h"

#include <algorithm>

std::array<unsigned short, 3> StartupWarmup::lightCounts() {
    const unsigned short prepass = TradShader::depthPrepassFromLights;
    return {0, static_cast<unsigned short>(prepass - 1), prepass};
}

bool StartupWarmup::drawNextState(LightTornados* lights, const std::function<void()>& drawFrame,
                                  FrameInspector* inspector) {
    if (finished())
        return false;
    ShadingState* const current = lights->shadingState;
    const unsigned short numLights = lights->numLights;
    lights->shadingState = lights->shadingStateFactory->states[next++];
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, squareSide, squareSide);
    // Never more than the lights there are.
    auto use = [lights](unsigned short count) {
        lights->numLights = std::min(count, lights->maxLights);
    };
    for (const unsigned short count : lightCounts()) {
        use(count);
        drawFrame();
    }
    if (inspector) {
        // The light count and the light lists are the views with passes of their own; the
        // others differ from them only in a parameter of the view program, which they draw too. The split view and the
        // pass times draw the same passes as a whole frame.
        const FrameInspector::View chosen = inspector->chosenView();
        const bool split = inspector->split(), passTimes = inspector->passTimesShown();
        if (split)
            inspector->toggleSplit();
        if (passTimes)
            inspector->togglePassTimes();
        inspector->chooseView(FrameInspector::View::LightCount);
        for (const unsigned short count : lightCounts())
            if (count > 0) {
                use(count);
                inspector->drawScene();
            }
        // The tiled states' light lists have a pass of their own too.
        if (inspector->offers(FrameInspector::View::LightLists)) {
            inspector->chooseView(FrameInspector::View::LightLists);
            for (const unsigned short count : lightCounts()) {
                use(count);
                inspector->drawScene();
            }
        }
        inspector->chooseView(chosen);
        if (split)
            inspector->toggleSplit();
        if (passTimes)
            inspector->togglePassTimes();
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    lights->numLights = numLights;
    lights->shadingState = current;
    return true;
}
