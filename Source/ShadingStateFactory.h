#pragma once

#include "Geometry.h"
#include "ShadingState.h"

// Creates all 24 shading states at start, so that every transition finds its target built
// and no program is compiled once the scene runs.
class ShadingStateFactory {
public:
    static const int numStates = 24;
    ShadingState* states[numStates]; // in creation order

    ShadingStateFactory(unsigned short maxLights, Geometry* lightGeometry);
};
