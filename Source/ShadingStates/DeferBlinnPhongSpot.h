/*
 * Declares one node in a graph of shading states, in which every enable override hands back a
 * ShadingState pointer for the caller to use next.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Blinn-Phong illumination and spot lights.
class DeferBlinnPhongSpot : public DeferShader {
public:
    static DeferBlinnPhongSpot* singleton;
    static DeferBlinnPhongSpot* getInstance(Geometry* lightGeometry);
    // Takes no geometry, so the Cook-Torrance, Gooch and Phong spot states can call it when they
    // switch here.
    static DeferBlinnPhongSpot* getPointer();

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
