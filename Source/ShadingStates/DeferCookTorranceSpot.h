/*
 * Declares a single shared state that maps each requested setting to the state that should replace
 * it.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Cook-Torrance illumination and spot lights.
class DeferCookTorranceSpot : public DeferShader {
public:
    static DeferCookTorranceSpot* singleton;
    // Must run before any sibling switches here, because the siblings use getPointer, which would
    // otherwise give them null.
    static DeferCookTorranceSpot* getInstance(Geometry* lightGeometry);
    static DeferCookTorranceSpot* getPointer();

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
