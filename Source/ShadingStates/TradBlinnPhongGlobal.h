#pragma once

#include "TradShaderPoint.h"

// Traditional shading with Blinn-Phong illumination and point lights with global influence.
class TradBlinnPhongGlobal : public TradShaderPoint {
public:
    static TradBlinnPhongGlobal* singleton;
    static TradBlinnPhongGlobal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TradBlinnPhongGlobal* getPointer();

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
