/*
 * Declares a shared deferred state built on DeferGoochShader, where the Phong and Cook-Torrance
 * counterparts derive from DeferShader.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Gooch illumination and point lights with global influence.
class DeferGoochGlobal : public DeferGoochShader {
public:
    // Set by the first getInstance call and shared by all callers; deleting the object through a
    // returned pointer would leave this field dangling.
    static DeferGoochGlobal* singleton;
    static DeferGoochGlobal* getInstance(Geometry* lightGeometry);
    static DeferGoochGlobal* getPointer();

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
    using DeferGoochShader::DeferGoochShader;
};
