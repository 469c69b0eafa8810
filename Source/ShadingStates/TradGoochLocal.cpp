/*
 * Creates the shared Gooch state for local point lights and resolves switches away from it. The
 * light type and illumination links lead to other traditional states, each with its own singleton,
 * and the technique links lead to the deferred and tiled counterparts. Creation and lookup are
 * kept apart: getInstance may build, whereas the links only look up, having no light count or
 * geometry to build with.
 */
#include "TradGoochLocal.h"

#include "DeferGoochLocal.h"
#include "TiledGoochLocal.h"
#include "TradBlinnPhongLocal.h"
#include "TradCookTorranceLocal.h"
#include "TradGoochGlobal.h"
#include "TradGoochSpot.h"
#include "TradPhongLocal.h"

TradGoochLocal* TradGoochLocal::singleton = nullptr;

TradGoochLocal* TradGoochLocal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradGoochLocal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TraditionalShading/fp_GoochLocal.cg",
            "Traditional shading with Gooch illumination and point lights with local influence");
    return singleton;
}

// Callers must expect null if getInstance has not run yet.
TradGoochLocal* TradGoochLocal::getPointer() { return singleton; }

ShadingState* TradGoochLocal::enableTraditional() { return singleton; }

ShadingState* TradGoochLocal::enableDeferred() { return DeferGoochLocal::getPointer(); }

ShadingState* TradGoochLocal::enableTiled() { return TiledGoochLocal::getPointer(); }

ShadingState* TradGoochLocal::enableLocal() { return singleton; }

ShadingState* TradGoochLocal::enableSpot() { return TradGoochSpot::getPointer(); }

// The link works both ways: TradGoochGlobal::enableLocal leads back here, so toggling between the
// two returns to the same object.
ShadingState* TradGoochLocal::enableGlobal() { return TradGoochGlobal::getPointer(); }

ShadingState* TradGoochLocal::enablePhong() { return TradPhongLocal::getPointer(); }

ShadingState* TradGoochLocal::enableBlinnPhong() { return TradBlinnPhongLocal::getPointer(); }

ShadingState* TradGoochLocal::enableCookTorrance() { return TradCookTorranceLocal::getPointer(); }

ShadingState* TradGoochLocal::enableGooch() { return singleton; }
