/*
 * Provides the tiled Blinn-Phong state for global lights and its links to states that differ in
 * one setting. The technique methods cross over to the Trad and Defer classes, while the light and
 * illumination methods stay among the Tiled ones. Targets are looked up, not created, so setup has
 * to create the tiled neighbours first.
 */
#include "TiledBlinnPhongGlobal.h"

#include "DeferBlinnPhongGlobal.h"
#include "TiledBlinnPhongLocal.h"
#include "TiledBlinnPhongSpot.h"
#include "TiledCookTorranceGlobal.h"
#include "TiledGoochGlobal.h"
#include "TiledPhongGlobal.h"
#include "TradBlinnPhongGlobal.h"

TiledBlinnPhongGlobal* TiledBlinnPhongGlobal::singleton = nullptr;

// Both maxLights and lightGeometry take effect on the first call only; a later call with a larger
// maxLights still returns the object built with the earlier value.
TiledBlinnPhongGlobal* TiledBlinnPhongGlobal::getInstance(unsigned short maxLights,
                                                          Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledBlinnPhongGlobal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_BlinnPhongGlobal.cg",
            "Tiled forward shading with Blinn-Phong illumination and point lights with global "
            "influence",
            LightKind::Global);
    return singleton;
}

TiledBlinnPhongGlobal* TiledBlinnPhongGlobal::getPointer() { return singleton; }

ShadingState* TiledBlinnPhongGlobal::enableTraditional() {
    return TradBlinnPhongGlobal::getPointer();
}

ShadingState* TiledBlinnPhongGlobal::enableDeferred() {
    return DeferBlinnPhongGlobal::getPointer();
}

ShadingState* TiledBlinnPhongGlobal::enableTiled() { return singleton; }

ShadingState* TiledBlinnPhongGlobal::enableLocal() { return TiledBlinnPhongLocal::getPointer(); }

ShadingState* TiledBlinnPhongGlobal::enableSpot() { return TiledBlinnPhongSpot::getPointer(); }

ShadingState* TiledBlinnPhongGlobal::enableGlobal() { return singleton; }

ShadingState* TiledBlinnPhongGlobal::enablePhong() { return TiledPhongGlobal::getPointer(); }

ShadingState* TiledBlinnPhongGlobal::enableBlinnPhong() { return singleton; }

ShadingState* TiledBlinnPhongGlobal::enableCookTorrance() {
    return TiledCookTorranceGlobal::getPointer();
}

ShadingState* TiledBlinnPhongGlobal::enableGooch() { return TiledGoochGlobal::getPointer(); }
