/*
 * Declares the Phong state for global point lights, with one static pointer behind both accessors
 * and a full set of switches to the states around it.
 */
#pragma once

#include "TradShaderPoint.h"

// Traditional shading with Phong illumination and point lights with global influence.
class TradPhongGlobal : public TradShaderPoint {
public:
    static TradPhongGlobal* singleton;
    // Safe to call again to get the object, but new arguments then have no effect.
    static TradPhongGlobal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TradPhongGlobal* getPointer();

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
