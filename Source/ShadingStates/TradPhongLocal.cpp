/*
 * Creates the shared Phong state for local point lights and serves as the hub from which its
 * neighbours are looked up. A switch reads the target's singleton at the moment of the call and
 * stores nothing, so a neighbour created later becomes reachable without any registration here.
 * Switches that would change nothing return this state.
 */
#include "TradPhongLocal.h"

#include "DeferPhongLocal.h"
#include "TiledPhongLocal.h"
#include "TradBlinnPhongLocal.h"
#include "TradCookTorranceLocal.h"
#include "TradGoochLocal.h"
#include "TradPhongGlobal.h"
#include "TradPhongSpot.h"

TradPhongLocal* TradPhongLocal::singleton = nullptr;

// The pointer test makes creation happen once; without it each call would build another state and
// leave earlier callers with a different object.
TradPhongLocal* TradPhongLocal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradPhongLocal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TraditionalShading/fp_PhongLocal.cg",
            "Traditional shading with Phong illumination and point lights with local influence");
    return singleton;
}

TradPhongLocal* TradPhongLocal::getPointer() { return singleton; }

ShadingState* TradPhongLocal::enableTraditional() { return singleton; }

ShadingState* TradPhongLocal::enableDeferred() { return DeferPhongLocal::getPointer(); }

ShadingState* TradPhongLocal::enableTiled() { return TiledPhongLocal::getPointer(); }

ShadingState* TradPhongLocal::enableLocal() { return singleton; }

// Null until TradPhongSpot::getInstance has run.
ShadingState* TradPhongLocal::enableSpot() { return TradPhongSpot::getPointer(); }

ShadingState* TradPhongLocal::enableGlobal() { return TradPhongGlobal::getPointer(); }

ShadingState* TradPhongLocal::enablePhong() { return singleton; }

ShadingState* TradPhongLocal::enableBlinnPhong() { return TradBlinnPhongLocal::getPointer(); }

ShadingState* TradPhongLocal::enableCookTorrance() { return TradCookTorranceLocal::getPointer(); }

ShadingState* TradPhongLocal::enableGooch() { return TradGoochLocal::getPointer(); }
