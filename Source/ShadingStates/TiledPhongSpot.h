#pragma once

#include "TiledShader.h"

// Tiled forward shading with Phong illumination and spot lights.
class TiledPhongSpot : public TiledShader {
public:
    static TiledPhongSpot* singleton;
    static TiledPhongSpot* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledPhongSpot* getPointer();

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
