/*
 * Declares the Phong state for local point lights, which differs from its Gooch and Cook-Torrance
 * siblings in the shader and description given at construction and in where its switches lead.
 */
#pragma once

#include "TradShaderPoint.h"

// Traditional shading with Phong illumination and point lights with local influence.
class TradPhongLocal : public TradShaderPoint {
public:
    static TradPhongLocal* singleton;
    static TradPhongLocal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    // Used by the links of neighbouring states, which have no arguments to offer getInstance.
    static TradPhongLocal* getPointer();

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
