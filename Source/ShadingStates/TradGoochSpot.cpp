/*
 * Creates the shared Gooch state for spot lights and supplies its neighbours on request. Each
 * answer differs from this state in at most one of technique, light type and illumination, so
 * reaching a state that differs in two takes two calls, the second made on the result of the
 * first. That first result must not be null, which requires the state in between to have been
 * created.
 */
#include "TradGoochSpot.h"

#include "DeferGoochSpot.h"
#include "TiledGoochSpot.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochGlobal.h"
#include "TradGoochLocal.h"
#include "TradPhongSpot.h"

TradGoochSpot* TradGoochSpot::singleton = nullptr;

// Later calls return the existing object and leave its light limit and geometry as they were.
TradGoochSpot* TradGoochSpot::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradGoochSpot(
            maxLights, lightGeometry, "Source/ShaderPrograms/TraditionalShading/fp_GoochSpot.cg",
            "Traditional shading with Gooch illumination and spot lights");
    return singleton;
}

TradGoochSpot* TradGoochSpot::getPointer() { return singleton; }

ShadingState* TradGoochSpot::enableTraditional() { return singleton; }

ShadingState* TradGoochSpot::enableDeferred() { return DeferGoochSpot::getPointer(); }

ShadingState* TradGoochSpot::enableTiled() { return TiledGoochSpot::getPointer(); }

ShadingState* TradGoochSpot::enableLocal() { return TradGoochLocal::getPointer(); }

ShadingState* TradGoochSpot::enableSpot() { return singleton; }

ShadingState* TradGoochSpot::enableGlobal() { return TradGoochGlobal::getPointer(); }

ShadingState* TradGoochSpot::enablePhong() { return TradPhongSpot::getPointer(); }

ShadingState* TradGoochSpot::enableBlinnPhong() { return TradBlinnPhongSpot::getPointer(); }

// Keeps spot lights: the illumination changes, the light type does not.
ShadingState* TradGoochSpot::enableCookTorrance() { return TradCookTorranceSpot::getPointer(); }

ShadingState* TradGoochSpot::enableGooch() { return singleton; }
