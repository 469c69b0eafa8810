#pragma once

#include "TiledShader.h"

// Tiled forward shading with Gooch illumination and point lights with local influence.
class TiledGoochLocal : public TiledShader {
public:
    static TiledGoochLocal* singleton;
    static TiledGoochLocal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledGoochLocal* getPointer();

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
