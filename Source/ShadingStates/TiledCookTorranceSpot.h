#pragma once

#include "TiledShader.h"

// Tiled forward shading with Cook-Torrance illumination and spot lights.
class TiledCookTorranceSpot : public TiledShader {
public:
    static TiledCookTorranceSpot* singleton;
    static TiledCookTorranceSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledCookTorranceSpot* getPointer();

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
