/*
 * Holds the spot-light node of the deferred Cook-Torrance states and its links to other nodes. The
 * enable methods only pick a pointer: they change no field and activate nothing, so the caller
 * must adopt the returned state for the switch to take effect. Three of them return this same
 * object because the requested setting is already in place.
 */
#include "DeferCookTorranceSpot.h"

#include "DeferBlinnPhongSpot.h"
#include "DeferCookTorranceGlobal.h"
#include "DeferCookTorranceLocal.h"
#include "DeferGoochSpot.h"
#include "DeferPhongSpot.h"
#include "TiledCookTorranceSpot.h"
#include "TradCookTorranceSpot.h"

DeferCookTorranceSpot* DeferCookTorranceSpot::singleton = nullptr;

// Pairs the pyramid geometry program with the spot fragment program on the first call; after that
// the existing object is returned unchanged.
DeferCookTorranceSpot* DeferCookTorranceSpot::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton = new DeferCookTorranceSpot(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Pyramid.cg",
            "Source/ShaderPrograms/DeferredShading/fp_CookTorranceSpot.cg",
            "Deferred shading with Cook-Torrance illumination and spot lights");
    return singleton;
}

DeferCookTorranceSpot* DeferCookTorranceSpot::getPointer() { return singleton; }

ShadingState* DeferCookTorranceSpot::enableTraditional() {
    return TradCookTorranceSpot::getPointer();
}

ShadingState* DeferCookTorranceSpot::enableDeferred() { return singleton; }

ShadingState* DeferCookTorranceSpot::enableTiled() { return TiledCookTorranceSpot::getPointer(); }

ShadingState* DeferCookTorranceSpot::enableLocal() { return DeferCookTorranceLocal::getPointer(); }

ShadingState* DeferCookTorranceSpot::enableSpot() { return singleton; }

// Changes the light type alone, so enableGlobal followed by enableSpot comes back to this state.
ShadingState* DeferCookTorranceSpot::enableGlobal() {
    return DeferCookTorranceGlobal::getPointer();
}

ShadingState* DeferCookTorranceSpot::enablePhong() { return DeferPhongSpot::getPointer(); }

ShadingState* DeferCookTorranceSpot::enableBlinnPhong() {
    return DeferBlinnPhongSpot::getPointer();
}

ShadingState* DeferCookTorranceSpot::enableCookTorrance() { return singleton; }

ShadingState* DeferCookTorranceSpot::enableGooch() { return DeferGoochSpot::getPointer(); }
