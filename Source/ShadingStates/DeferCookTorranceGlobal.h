/*
 * Declares a lazily created shared state whose enable overrides choose the next state without
 * changing this one.
 */
#pragma once

#include "DeferShader.h"

// Deferred shading with Cook-Torrance illumination and point lights with global influence.
class DeferCookTorranceGlobal : public DeferShader {
public:
    // Null until the first getInstance call. The overrides that keep the current setting return
    // this field directly, so it must stay set while the state is in use.
    static DeferCookTorranceGlobal* singleton;
    static DeferCookTorranceGlobal* getInstance(Geometry* lightGeometry);
    static DeferCookTorranceGlobal* getPointer();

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
