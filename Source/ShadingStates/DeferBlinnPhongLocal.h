/*
 * Declares the singleton state that shades with Blinn-Phong and local lights on the deferred path;
 * DeferShader supplies everything but the instance and the transitions.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Blinn-Phong illumination and point lights with local influence.
class DeferBlinnPhongLocal : public DeferShader {
public:
    static DeferBlinnPhongLocal* singleton;
    // Creates the state on the first call, so that call must already have the light geometry to
    // use.
    static DeferBlinnPhongLocal* getInstance(Geometry* lightGeometry);
    static DeferBlinnPhongLocal* getPointer();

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
    using DeferShader::DeferShader;
};
