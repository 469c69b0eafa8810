/*
 * Creates one shared state object and links it to its neighbours. Each enable method changes one
 * of three settings (technique, light type or illumination) and keeps the other two. A request for
 * a setting this state already has returns the state itself, while the rest return what a
 * neighbour's getPointer gives.
 */
#include "DeferCookTorranceGlobal.h"

#include "DeferBlinnPhongGlobal.h"
#include "DeferCookTorranceLocal.h"
#include "DeferCookTorranceSpot.h"
#include "DeferGoochGlobal.h"
#include "DeferPhongGlobal.h"
#include "TiledCookTorranceGlobal.h"
#include "TradCookTorranceGlobal.h"

DeferCookTorranceGlobal* DeferCookTorranceGlobal::singleton = nullptr;

// The first call builds the object from the full-screen quad and Cook-Torrance programs; later
// calls return that object and ignore lightGeometry.
DeferCookTorranceGlobal* DeferCookTorranceGlobal::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton = new DeferCookTorranceGlobal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_FullScreenQuad.cg",
            "Source/ShaderPrograms/DeferredShading/fp_CookTorranceGlobal.cg",
            "Deferred shading with Cook-Torrance illumination and point lights with global "
            "influence");
    return singleton;
}

DeferCookTorranceGlobal* DeferCookTorranceGlobal::getPointer() { return singleton; }

ShadingState* DeferCookTorranceGlobal::enableTraditional() {
    return TradCookTorranceGlobal::getPointer();
}

ShadingState* DeferCookTorranceGlobal::enableDeferred() { return singleton; }

ShadingState* DeferCookTorranceGlobal::enableTiled() {
    return TiledCookTorranceGlobal::getPointer();
}

ShadingState* DeferCookTorranceGlobal::enableLocal() {
    return DeferCookTorranceLocal::getPointer();
}

// Null until DeferCookTorranceSpot::getInstance has run, because getPointer does not create
// anything.
ShadingState* DeferCookTorranceGlobal::enableSpot() { return DeferCookTorranceSpot::getPointer(); }

ShadingState* DeferCookTorranceGlobal::enableGlobal() { return singleton; }

ShadingState* DeferCookTorranceGlobal::enablePhong() { return DeferPhongGlobal::getPointer(); }

ShadingState* DeferCookTorranceGlobal::enableBlinnPhong() {
    return DeferBlinnPhongGlobal::getPointer();
}

ShadingState* DeferCookTorranceGlobal::enableCookTorrance() { return singleton; }

ShadingState* DeferCookTorranceGlobal::enableGooch() { return DeferGoochGlobal::getPointer(); }
