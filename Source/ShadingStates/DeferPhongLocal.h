/*
 * Declares one shared state per process, created on demand and then looked up by the states that
 * link to it.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Phong illumination and point lights with local influence.
class DeferPhongLocal : public DeferShader {
public:
    static DeferPhongLocal* singleton;
    // Separate from getPointer because creation needs the light geometry, which the switching
    // overrides do not have.
    static DeferPhongLocal* getInstance(Geometry* lightGeometry);
    static DeferPhongLocal* getPointer();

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
