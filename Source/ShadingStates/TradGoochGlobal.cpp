/*
 * Creates the shared Gooch state for global point lights and answers requests to leave it along
 * one axis at a time. Requests that name what it already is (traditional, global or Gooch) give
 * back the same object, so a caller can repeat them without a change of state. The neighbours'
 * headers are needed in full, because returning their pointers as ShadingState relies on their
 * inheritance.
 */
#include "TradGoochGlobal.h"

#include "DeferGoochGlobal.h"
#include "TiledGoochGlobal.h"
#include "TradBlinnPhongGlobal.h"
#include "TradCookTorranceGlobal.h"
#include "TradGoochLocal.h"
#include "TradGoochSpot.h"
#include "TradPhongGlobal.h"

TradGoochGlobal* TradGoochGlobal::singleton = nullptr;

// The shader path and description are fixed here, so callers choose only the light limit and the
// geometry, and only on the creating call.
TradGoochGlobal* TradGoochGlobal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradGoochGlobal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TraditionalShading/fp_GoochGlobal.cg",
            "Traditional shading with Gooch illumination and point lights with global influence");
    return singleton;
}

TradGoochGlobal* TradGoochGlobal::getPointer() { return singleton; }

ShadingState* TradGoochGlobal::enableTraditional() { return singleton; }

ShadingState* TradGoochGlobal::enableDeferred() { return DeferGoochGlobal::getPointer(); }

ShadingState* TradGoochGlobal::enableTiled() { return TiledGoochGlobal::getPointer(); }

// Null until TradGoochLocal::getInstance has run.
ShadingState* TradGoochGlobal::enableLocal() { return TradGoochLocal::getPointer(); }

ShadingState* TradGoochGlobal::enableSpot() { return TradGoochSpot::getPointer(); }

ShadingState* TradGoochGlobal::enableGlobal() { return singleton; }

ShadingState* TradGoochGlobal::enablePhong() { return TradPhongGlobal::getPointer(); }

ShadingState* TradGoochGlobal::enableBlinnPhong() { return TradBlinnPhongGlobal::getPointer(); }

ShadingState* TradGoochGlobal::enableCookTorrance() { return TradCookTorranceGlobal::getPointer(); }

ShadingState* TradGoochGlobal::enableGooch() { return singleton; }
