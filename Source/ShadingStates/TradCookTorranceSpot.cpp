/*
 * Creates the shared Cook-Torrance state for spot lights and maps each requested change to the
 * matching neighbour. Moving to point lights or another illumination stays within the traditional
 * states, while the deferred and tiled requests keep both Cook-Torrance and spot lights. Nothing
 * is activated here: a caller only gets a pointer and has to make it current itself.
 */
#include "TradCookTorranceSpot.h"

#include "DeferCookTorranceSpot.h"
#include "TiledCookTorranceSpot.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceGlobal.h"
#include "TradCookTorranceLocal.h"
#include "TradGoochSpot.h"
#include "TradPhongSpot.h"

// Set to null as a constant before any code runs, so getInstance can rely on the test even during
// the start-up of other files.
TradCookTorranceSpot* TradCookTorranceSpot::singleton = nullptr;

TradCookTorranceSpot* TradCookTorranceSpot::getInstance(unsigned short maxLights,
                                                        Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradCookTorranceSpot(
            maxLights, lightGeometry,
            "Source/ShaderPrograms/TraditionalShading/fp_CookTorranceSpot.cg",
            "Traditional shading with Cook-Torrance illumination and spot lights");
    return singleton;
}

TradCookTorranceSpot* TradCookTorranceSpot::getPointer() { return singleton; }

ShadingState* TradCookTorranceSpot::enableTraditional() { return singleton; }

ShadingState* TradCookTorranceSpot::enableDeferred() { return DeferCookTorranceSpot::getPointer(); }

ShadingState* TradCookTorranceSpot::enableTiled() { return TiledCookTorranceSpot::getPointer(); }

// The order of two switches does not matter: enableLocal then enableGooch ends at TradGoochLocal,
// as does enableGooch then enableLocal.
ShadingState* TradCookTorranceSpot::enableLocal() { return TradCookTorranceLocal::getPointer(); }

ShadingState* TradCookTorranceSpot::enableSpot() { return singleton; }

ShadingState* TradCookTorranceSpot::enableGlobal() { return TradCookTorranceGlobal::getPointer(); }

ShadingState* TradCookTorranceSpot::enablePhong() { return TradPhongSpot::getPointer(); }

ShadingState* TradCookTorranceSpot::enableBlinnPhong() { return TradBlinnPhongSpot::getPointer(); }

ShadingState* TradCookTorranceSpot::enableCookTorrance() { return singleton; }

ShadingState* TradCookTorranceSpot::enableGooch() { return TradGoochSpot::getPointer(); }
