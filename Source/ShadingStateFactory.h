#pragma once

#include "Geometry.h"
#include "ShadingState.h"
#include "ShadingStateTable.h"

#include <string_view>

// Creates all 36 shading states at start, so that every transition finds its target built
// and no program is compiled once the scene runs.
class ShadingStateFactory {
public:
    ShadingState* states[numShadingStates]; // in creation order, the order of shadingStateTable

    ShadingStateFactory(unsigned short maxLights, Geometry* lightGeometry);

    // The state of the class called `name`, or null.
    ShadingState* find(std::string_view name) const {
        const int index = shadingStateIndex(name);
        return index < 0 ? nullptr : states[index];
    }
};
