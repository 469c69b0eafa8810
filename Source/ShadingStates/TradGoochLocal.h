/*
 * Declares the Gooch state for local point lights, whose switches are all overridden so that code
 * holding just a ShadingState pointer can move on without knowing the concrete class.
 */
#pragma once

#include "TradShaderPoint.h"

// Traditional shading with Gooch illumination and point lights with local influence.
class TradGoochLocal : public TradShaderPoint {
public:
    // Shared by both accessors and by the switches that stay on this state.
    static TradGoochLocal* singleton;
    static TradGoochLocal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TradGoochLocal* getPointer();

    ShadingState* enableTraditional() override;
    ShadingState* enableDeferred() override;
    ShadingState* enableTiled() override;
    ShadingState* enableLocal() override;
    ShadingState* enableSpot() override;
    ShadingState* enableGlobal() override;
    ShadingState* enablePhong() override;
    ShadingState* enableBlinnPhong() override;
    ShadingState* enableCookTorrance() override;
    ShadingState* enableGooch() override;

private:
    using TradShaderPoint::TradShaderPoint;
};
