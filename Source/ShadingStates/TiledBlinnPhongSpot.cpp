/*
 * Provides the tiled Blinn-Phong state for spot lights and its links to other states. Every method
 * returns a pointer to an existing object or null and leaves this state untouched, so the caller
 * carries out the actual change. Light changes stay within tiled Blinn-Phong, and illumination
 * changes stay within tiled spot lights.
 */
#include "TiledBlinnPhongSpot.h"

#include "DeferBlinnPhongSpot.h"
#include "TiledBlinnPhongGlobal.h"
#include "TiledBlinnPhongLocal.h"
#include "TiledCookTorranceSpot.h"
#include "TiledGoochSpot.h"
#include "TiledPhongSpot.h"
#include "TradBlinnPhongSpot.h"

TiledBlinnPhongSpot* TiledBlinnPhongSpot::singleton = nullptr;

// After the first call, new values for maxLights and lightGeometry are ignored and the first
// object is returned.
TiledBlinnPhongSpot* TiledBlinnPhongSpot::getInstance(unsigned short maxLights,
                                                      Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledBlinnPhongSpot(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_BlinnPhongSpot.cg",
            "Tiled forward shading with Blinn-Phong illumination and spot lights", LightKind::Spot);
    return singleton;
}

TiledBlinnPhongSpot* TiledBlinnPhongSpot::getPointer() { return singleton; }

ShadingState* TiledBlinnPhongSpot::enableTraditional() { return TradBlinnPhongSpot::getPointer(); }

// Drops the tiled technique but keeps Blinn-Phong and spot lights.
ShadingState* TiledBlinnPhongSpot::enableDeferred() { return DeferBlinnPhongSpot::getPointer(); }

ShadingState* TiledBlinnPhongSpot::enableTiled() { return singleton; }

ShadingState* TiledBlinnPhongSpot::enableLocal() { return TiledBlinnPhongLocal::getPointer(); }

ShadingState* TiledBlinnPhongSpot::enableSpot() { return singleton; }

ShadingState* TiledBlinnPhongSpot::enableGlobal() { return TiledBlinnPhongGlobal::getPointer(); }

ShadingState* TiledBlinnPhongSpot::enablePhong() { return TiledPhongSpot::getPointer(); }

ShadingState* TiledBlinnPhongSpot::enableBlinnPhong() { return singleton; }

ShadingState* TiledBlinnPhongSpot::enableCookTorrance() {
    return TiledCookTorranceSpot::getPointer();
}

ShadingState* TiledBlinnPhongSpot::enableGooch() { return TiledGoochSpot::getPointer(); }
