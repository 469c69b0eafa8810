/*
 * Declares a shared state reached through static accessors, with one override for each technique,
 * light type and illumination that can be requested.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Cook-Torrance illumination and point lights with local influence.
class DeferCookTorranceLocal : public DeferShader {
public:
    static DeferCookTorranceLocal* singleton;
    static DeferCookTorranceLocal* getInstance(Geometry* lightGeometry);
    // Use this for lookups after setup; unlike getInstance it needs no geometry, and it returns
    // null if the object has not been created.
    static DeferCookTorranceLocal* getPointer();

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
