#pragma once

#include "TiledShader.h"

// Tiled forward shading with Gooch illumination and point lights with global influence.
class TiledGoochGlobal : public TiledShader {
public:
    static TiledGoochGlobal* singleton;
    static TiledGoochGlobal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledGoochGlobal* getPointer();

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
