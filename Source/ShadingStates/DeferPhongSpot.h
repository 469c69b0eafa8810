/*
 * Declares the shared state and its switching overrides, with the constructors taken over from
 * DeferShader.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Phong illumination and spot lights.
class DeferPhongSpot : public DeferShader {
public:
    static DeferPhongSpot* singleton;
    static DeferPhongSpot* getInstance(Geometry* lightGeometry);
    // Returns the stored pointer as it is, null included, so setup must call getInstance before
    // another state switches here.
    static DeferPhongSpot* getPointer();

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
