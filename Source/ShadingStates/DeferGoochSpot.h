/*
 * Declares a shared state whose overrides return base-class pointers, so callers can switch states
 * without knowing the concrete class.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Gooch illumination and spot lights.
class DeferGoochSpot : public DeferGoochShader {
public:
    static DeferGoochSpot* singleton;
    // Call this during setup, before the first switch to this state; the geometry given then is
    // the one the constructor receives.
    static DeferGoochSpot* getInstance(Geometry* lightGeometry);
    static DeferGoochSpot* getPointer();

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
