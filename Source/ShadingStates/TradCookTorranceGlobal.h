/*
 * Declares one node in a grid of shading states: the static members give access to a shared
 * object, and each enable override answers with the state to use after one change of technique,
 * light type or illumination.
 */
#pragma once

#include "TradShaderPoint.h"

// Traditional shading with Cook-Torrance illumination and point lights with global influence.
class TradCookTorranceGlobal : public TradShaderPoint {
public:
    static TradCookTorranceGlobal* singleton;
    static TradCookTorranceGlobal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    // Takes no light count or geometry, so callers that hold neither can use it, as the Local and
    // Spot states do in their enableGlobal.
    static TradCookTorranceGlobal* getPointer();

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
