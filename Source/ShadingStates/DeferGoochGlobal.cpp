/*
 * Provides the Gooch state for deferred global lights and its links to states that differ in one
 * setting. Because each step keeps the other settings, the order of two changes on different axes
 * does not matter: enableSpot then enablePhong gives DeferPhongSpot, and so does enablePhong then
 * enableSpot.
 */
#include "DeferGoochGlobal.h"

#include "DeferBlinnPhongGlobal.h"
#include "DeferCookTorranceGlobal.h"
#include "DeferGoochLocal.h"
#include "DeferGoochSpot.h"
#include "DeferPhongGlobal.h"
#include "TiledGoochGlobal.h"
#include "TradGoochGlobal.h"

DeferGoochGlobal* DeferGoochGlobal::singleton = nullptr;

// Creates the object once; a different lightGeometry on a later call has no effect on it.
DeferGoochGlobal* DeferGoochGlobal::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton = new DeferGoochGlobal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_FullScreenQuad.cg",
            "Source/ShaderPrograms/DeferredShading/fp_GoochGlobal.cg",
            "Deferred shading with Gooch illumination and point lights with global influence");
    return singleton;
}

DeferGoochGlobal* DeferGoochGlobal::getPointer() { return singleton; }

ShadingState* DeferGoochGlobal::enableTraditional() { return TradGoochGlobal::getPointer(); }

ShadingState* DeferGoochGlobal::enableDeferred() { return singleton; }

ShadingState* DeferGoochGlobal::enableTiled() { return TiledGoochGlobal::getPointer(); }

ShadingState* DeferGoochGlobal::enableLocal() { return DeferGoochLocal::getPointer(); }

ShadingState* DeferGoochGlobal::enableSpot() { return DeferGoochSpot::getPointer(); }

ShadingState* DeferGoochGlobal::enableGlobal() { return singleton; }

ShadingState* DeferGoochGlobal::enablePhong() { return DeferPhongGlobal::getPointer(); }

ShadingState* DeferGoochGlobal::enableBlinnPhong() { return DeferBlinnPhongGlobal::getPointer(); }

// Stays with deferred global lights, so the target also uses the full-screen quad program.
ShadingState* DeferGoochGlobal::enableCookTorrance() {
    return DeferCookTorranceGlobal::getPointer();
}

ShadingState* DeferGoochGlobal::enableGooch() { return singleton; }
