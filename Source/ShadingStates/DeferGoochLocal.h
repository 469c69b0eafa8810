/*
 * Declares the shared state object and its switching overrides, taking its constructors from
 * DeferGoochShader.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Gooch illumination and point lights with local influence.
class DeferGoochLocal : public DeferGoochShader {
public:
    static DeferGoochLocal* singleton;
    static DeferGoochLocal* getInstance(Geometry* lightGeometry);
    // Gives access without creating: a null result means getInstance has not run yet. Switching
    // code depends on this, as it has no geometry to pass.
    static DeferGoochLocal* getPointer();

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
