/*
 * Declares the local point light variant of the Cook-Torrance state; it shares its base class with
 * the global variant, and the two differ in the shader and description passed at construction and
 * in their links.
 */
#pragma once

#include "TradShaderPoint.h"

// Traditional shading with Cook-Torrance illumination and point lights with local influence.
class TradCookTorranceLocal : public TradShaderPoint {
public:
    static TradCookTorranceLocal* singleton;
    static TradCookTorranceLocal* getInstance(unsigned short maxLights, Geometry* lightGeometry);
    // Unlike getInstance it never creates the object, so it returns null until that has run.
    static TradCookTorranceLocal* getPointer();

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
    using TradShaderPoint::TradShaderPoint;
};
