/*
 * Declares the shared tiled spot-light state, giving setup code a way to create it and sibling
 * states a way to find it.
 */
#pragma once

#include "TiledShader.h"

// Tiled forward shading with Blinn-Phong illumination and spot lights.
class TiledBlinnPhongSpot : public TiledShader {
public:
    static TiledBlinnPhongSpot* singleton;
    static TiledBlinnPhongSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    // Needs neither limit nor geometry, and so returns null when getInstance has not yet supplied
    // them.
    static TiledBlinnPhongSpot* getPointer();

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
    using TiledShader::TiledShader;
};
