/*
 * Declares the Gooch state for spot lights; getInstance has to run once before getPointer or the
 * links of neighbouring states can yield the object.
 */
#pragma once

#include "TradShaderSpot.h"

// Traditional shading with Gooch illumination and spot lights.
class TradGoochSpot : public TradShaderSpot {
public:
    static TradGoochSpot* singleton;
    static TradGoochSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TradGoochSpot* getPointer();

    ShadingState* enableTraditional() override;
    // Like the other switches, returns the target without making it current.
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
