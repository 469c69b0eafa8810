/*
 * Creates the shared Phong state for global point lights and answers each switch with the state
 * that differs in the requested choice alone. The traditional neighbours refer back to this class
 * in the same way, so they include each other's headers in the source files, where the cycle does
 * no harm. Creating this state does not create the neighbours; each needs its own getInstance
 * call.
 */
#include "TradPhongGlobal.h"

#include "DeferPhongGlobal.h"
#include "TiledPhongGlobal.h"
#include "TradBlinnPhongGlobal.h"
#include "TradCookTorranceGlobal.h"
#include "TradGoochGlobal.h"
#include "TradPhongLocal.h"
#include "TradPhongSpot.h"

TradPhongGlobal* TradPhongGlobal::singleton = nullptr;

// The object is made on demand, and the light limit and geometry of that call stay in force for
// later callers.
TradPhongGlobal* TradPhongGlobal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradPhongGlobal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TraditionalShading/fp_PhongGlobal.cg",
            "Traditional shading with Phong illumination and point lights with global influence");
    return singleton;
}

TradPhongGlobal* TradPhongGlobal::getPointer() { return singleton; }

ShadingState* TradPhongGlobal::enableTraditional() { return singleton; }

ShadingState* TradPhongGlobal::enableDeferred() { return DeferPhongGlobal::getPointer(); }

ShadingState* TradPhongGlobal::enableTiled() { return TiledPhongGlobal::getPointer(); }

ShadingState* TradPhongGlobal::enableLocal() { return TradPhongLocal::getPointer(); }

ShadingState* TradPhongGlobal::enableSpot() { return TradPhongSpot::getPointer(); }

ShadingState* TradPhongGlobal::enableGlobal() { return singleton; }

ShadingState* TradPhongGlobal::enablePhong() { return singleton; }

ShadingState* TradPhongGlobal::enableBlinnPhong() { return TradBlinnPhongGlobal::getPointer(); }

ShadingState* TradPhongGlobal::enableCookTorrance() { return TradCookTorranceGlobal::getPointer(); }

// Null until TradGoochGlobal::getInstance has run.
ShadingState* TradPhongGlobal::enableGooch() { return TradGoochGlobal::getPointer(); }
