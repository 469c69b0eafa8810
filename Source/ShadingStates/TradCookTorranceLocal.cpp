/*
 * Creates the shared Cook-Torrance state for local point lights and links it to its neighbours.
 * Each enable method changes one choice (technique, light type or illumination) and keeps the
 * other two, or answers with this state where the choice already holds. The links go through the
 * neighbours' getPointer, which among the traditional states builds nothing, so those states must
 * have been created before a switch can reach them.
 */
#include "TradCookTorranceLocal.h"

#include "DeferCookTorranceLocal.h"
#include "TiledCookTorranceLocal.h"
#include "TradBlinnPhongLocal.h"
#include "TradCookTorranceGlobal.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochLocal.h"
#include "TradPhongLocal.h"

TradCookTorranceLocal* TradCookTorranceLocal::singleton = nullptr;

// Only the call that finds no object uses the arguments: after a first call with 100 lights, a
// call with 200 still returns the state built for 100.
TradCookTorranceLocal* TradCookTorranceLocal::getInstance(unsigned short maxLights,
                                                          Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradCookTorranceLocal(
            maxLights, lightGeometry,
            "Source/ShaderPrograms/TraditionalShading/fp_CookTorranceLocal.cg",
            "Traditional shading with Cook-Torrance illumination and point lights with local "
            "influence");
    return singleton;
}

TradCookTorranceLocal* TradCookTorranceLocal::getPointer() { return singleton; }

ShadingState* TradCookTorranceLocal::enableTraditional() { return singleton; }

ShadingState* TradCookTorranceLocal::enableDeferred() {
    return DeferCookTorranceLocal::getPointer();
}

ShadingState* TradCookTorranceLocal::enableTiled() { return TiledCookTorranceLocal::getPointer(); }

ShadingState* TradCookTorranceLocal::enableLocal() { return singleton; }

ShadingState* TradCookTorranceLocal::enableSpot() { return TradCookTorranceSpot::getPointer(); }

ShadingState* TradCookTorranceLocal::enableGlobal() { return TradCookTorranceGlobal::getPointer(); }

ShadingState* TradCookTorranceLocal::enablePhong() { return TradPhongLocal::getPointer(); }

ShadingState* TradCookTorranceLocal::enableBlinnPhong() {
    return TradBlinnPhongLocal::getPointer();
}

ShadingState* TradCookTorranceLocal::enableCookTorrance() { return singleton; }

// Null until TradGoochLocal::getInstance has run.
ShadingState* TradCookTorranceLocal::enableGooch() { return TradGoochLocal::getPointer(); }
