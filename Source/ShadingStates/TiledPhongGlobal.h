#pragma once

#include "TiledShader.h"

// Tiled forward shading with Phong illumination and point lights with global influence.
class TiledPhongGlobal : public TiledShader {
public:
    static TiledPhongGlobal* singleton;
    static TiledPhongGlobal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledPhongGlobal* getPointer();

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
