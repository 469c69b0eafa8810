/*
 * Declares the shared state and the overrides that name its successor for each requested setting.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Phong illumination and point lights with global influence.
class DeferPhongGlobal : public DeferShader {
public:
    // Starts as null and is filled by getInstance. Both getPointer and the overrides that stay on
    // this state read it, so they return null before then.
    static DeferPhongGlobal* singleton;
    static DeferPhongGlobal* getInstance(Geometry* lightGeometry);
    static DeferPhongGlobal* getPointer();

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
