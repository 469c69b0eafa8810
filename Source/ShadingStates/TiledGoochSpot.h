#pragma once

#include "TiledShader.h"

// Tiled forward shading with Gooch illumination and spot lights.
class TiledGoochSpot : public TiledShader {
public:
    static TiledGoochSpot* singleton;
    static TiledGoochSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledGoochSpot* getPointer();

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
