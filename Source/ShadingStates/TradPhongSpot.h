/*
 * Declares the Phong state for spot lights, taking its constructor from TradShaderSpot and adding
 * the accessors and switches that tie it to the other states.
 */
#pragma once

#include "TradShaderSpot.h"

// Traditional shading with Phong illumination and spot lights.
class TradPhongSpot : public TradShaderSpot {
public:
    // Holds the object for the rest of the run: neither accessor deletes or replaces it.
    static TradPhongSpot* singleton;
    static TradPhongSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TradPhongSpot* getPointer();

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
