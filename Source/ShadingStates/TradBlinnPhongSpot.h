#pragma once

#include "TradShaderSpot.h"

// Traditional shading with Blinn-Phong illumination and spot lights.
class TradBlinnPhongSpot : public TradShaderSpot {
public:
    static TradBlinnPhongSpot* singleton;
    static TradBlinnPhongSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TradBlinnPhongSpot* getPointer();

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
