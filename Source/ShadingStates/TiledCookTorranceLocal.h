#pragma once

#include "TiledShader.h"

// Tiled forward shading with Cook-Torrance illumination and point lights with local influence.
class TiledCookTorranceLocal : public TiledShader {
public:
    static TiledCookTorranceLocal* singleton;
    static TiledCookTorranceLocal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledCookTorranceLocal* getPointer();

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
