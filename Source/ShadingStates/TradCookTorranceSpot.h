/*
 * Declares the spot light variant of the Cook-Torrance state, built on TradShaderSpot where the
 * local and global variants use TradShaderPoint, yet offering the same accessors and switches.
 */
#pragma once

#include "TradShaderSpot.h"

// Traditional shading with Cook-Torrance illumination and spot lights.
class TradCookTorranceSpot : public TradShaderSpot {
public:
    static TradCookTorranceSpot* singleton;
    // Both arguments go to the base constructor, and only on the call that creates the object.
    static TradCookTorranceSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TradCookTorranceSpot* getPointer();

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
    using TradShaderSpot::TradShaderSpot;
};
