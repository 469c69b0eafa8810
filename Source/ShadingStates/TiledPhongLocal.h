#pragma once

#include "TiledShader.h"

// Tiled forward shading with Phong illumination and point lights with local influence.
class TiledPhongLocal : public TiledShader {
public:
    static TiledPhongLocal* singleton;
    static TiledPhongLocal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    static TiledPhongLocal* getPointer();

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
