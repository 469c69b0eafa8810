// A shading state for tests, whose nine transitions all lead back to itself: a test state
// implements only the drawing operations it watches.
#pragma once

#include "ShadingState.h"

#include <string>
#include <utility>

class SelfTransitionState : public ShadingState {
public:
    ShadingState* enableTraditional() override { return this; }
    ShadingState* enableDeferred() override { return this; }
    ShadingState* enableTiled() override { return this; }
    ShadingState* enableLocal() override { return this; }
    ShadingState* enableSpot() override { return this; }
    ShadingState* enableGlobal() override { return this; }
    ShadingState* enablePhong() override { return this; }
    ShadingState* enableBlinnPhong() override { return this; }
    ShadingState* enableCookTorrance() override { return this; }
    ShadingState* enableGooch() override { return this; }

protected:
    explicit SelfTransitionState(std::string description) : ShadingState(std::move(description)) {}
};
