/*
 * Declares the singleton state that shades with Blinn-Phong and global lights on the deferred
 * path, adding just its instance and its transitions to DeferShader.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Blinn-Phong illumination and point lights with global influence.
class DeferBlinnPhongGlobal : public DeferShader {
public:
    static DeferBlinnPhongGlobal* singleton;
    static DeferBlinnPhongGlobal* getInstance(Geometry* lightGeometry);
    // Unlike getInstance it needs no light geometry, which is why the transitions of neighbouring
    // states can call it.
    static DeferBlinnPhongGlobal* getPointer();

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
