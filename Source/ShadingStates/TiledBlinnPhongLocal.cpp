/*
 * Provides the tiled Blinn-Phong state for local lights and its links. Requests for tiled, local
 * or Blinn-Phong return this object; each of the others changes one setting and keeps the rest.
 * For instance, enableDeferred then enableSpot passes through DeferBlinnPhongLocal and should end
 * at the deferred spot state.
 */
#include "TiledBlinnPhongLocal.h"

#include "DeferBlinnPhongLocal.h"
#include "TiledBlinnPhongGlobal.h"
#include "TiledBlinnPhongSpot.h"
#include "TiledCookTorranceLocal.h"
#include "TiledGoochLocal.h"
#include "TiledPhongLocal.h"
#include "TradBlinnPhongLocal.h"

TiledBlinnPhongLocal* TiledBlinnPhongLocal::singleton = nullptr;

// Creates the object once from the given limit and geometry. Only a fragment program path is
// passed here, whereas the deferred states also name a geometry program.
TiledBlinnPhongLocal* TiledBlinnPhongLocal::getInstance(unsigned short maxLights,
                                                        Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledBlinnPhongLocal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_BlinnPhongLocal.cg",
            "Tiled forward shading with Blinn-Phong illumination and point lights with local "
            "influence",
            LightKind::Local);
    return singleton;
}

TiledBlinnPhongLocal* TiledBlinnPhongLocal::getPointer() { return singleton; }

ShadingState* TiledBlinnPhongLocal::enableTraditional() {
    return TradBlinnPhongLocal::getPointer();
}

ShadingState* TiledBlinnPhongLocal::enableDeferred() { return DeferBlinnPhongLocal::getPointer(); }

ShadingState* TiledBlinnPhongLocal::enableTiled() { return singleton; }

ShadingState* TiledBlinnPhongLocal::enableLocal() { return singleton; }

ShadingState* TiledBlinnPhongLocal::enableSpot() { return TiledBlinnPhongSpot::getPointer(); }

// Depends on TiledBlinnPhongGlobal::getInstance having run; otherwise the result is null.
ShadingState* TiledBlinnPhongLocal::enableGlobal() { return TiledBlinnPhongGlobal::getPointer(); }

ShadingState* TiledBlinnPhongLocal::enablePhong() { return TiledPhongLocal::getPointer(); }

ShadingState* TiledBlinnPhongLocal::enableBlinnPhong() { return singleton; }

ShadingState* TiledBlinnPhongLocal::enableCookTorrance() {
    return TiledCookTorranceLocal::getPointer();
}

ShadingState* TiledBlinnPhongLocal::enableGooch() { return TiledGoochLocal::getPointer(); }
