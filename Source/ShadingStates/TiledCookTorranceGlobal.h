#pragma once

#include "TiledShader.h"

// Tiled forward shading with Cook-Torrance illumination and point lights with global influence.
class TiledCookTorranceGlobal : public TiledShader {
public:
    static TiledCookTorranceGlobal* singleton;
    static TiledCookTorranceGlobal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledCookTorranceGlobal* getPointer();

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
