/*
 * Declares a shared tiled state whose creation needs a light limit as well as geometry, with
 * overrides that pick the next state.
 */
#pragma once

#include "TiledShader.h"

// Tiled forward shading with Blinn-Phong illumination and point lights with global influence.
class TiledBlinnPhongGlobal : public TiledShader {
public:
    static TiledBlinnPhongGlobal* singleton;
    // The limit is fixed by the first call, so that call should pass the value meant for the whole
    // run.
    static TiledBlinnPhongGlobal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledBlinnPhongGlobal* getPointer();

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
