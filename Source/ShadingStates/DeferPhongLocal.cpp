/*
 * Provides the Phong state for deferred local lights and decides which state follows a request. No
 * method alters this object, so going away and back finds the same instance: enableSpot gives
 * DeferPhongSpot, whose enableLocal returns this one.
 */
#include "DeferPhongLocal.h"

#include "DeferBlinnPhongLocal.h"
#include "DeferCookTorranceLocal.h"
#include "DeferGoochLocal.h"
#include "DeferPhongGlobal.h"
#include "DeferPhongSpot.h"
#include "TiledPhongLocal.h"
#include "TradPhongLocal.h"

DeferPhongLocal* DeferPhongLocal::singleton = nullptr;

// The null check makes repeated calls cheap and keeps a single instance; the arguments count only
// when the object is built.
DeferPhongLocal* DeferPhongLocal::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton = new DeferPhongLocal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Billboard.cg",
            "Source/ShaderPrograms/DeferredShading/fp_PhongLocal.cg",
            "Deferred shading with Phong illumination and point lights with local influence");
    return singleton;
}

DeferPhongLocal* DeferPhongLocal::getPointer() { return singleton; }

ShadingState* DeferPhongLocal::enableTraditional() { return TradPhongLocal::getPointer(); }

ShadingState* DeferPhongLocal::enableDeferred() { return singleton; }

ShadingState* DeferPhongLocal::enableTiled() { return TiledPhongLocal::getPointer(); }

ShadingState* DeferPhongLocal::enableLocal() { return singleton; }

ShadingState* DeferPhongLocal::enableSpot() { return DeferPhongSpot::getPointer(); }

ShadingState* DeferPhongLocal::enableGlobal() { return DeferPhongGlobal::getPointer(); }

ShadingState* DeferPhongLocal::enablePhong() { return singleton; }

ShadingState* DeferPhongLocal::enableBlinnPhong() { return DeferBlinnPhongLocal::getPointer(); }

// Returns an upcast pointer, which needs the full class definition from the sibling's header; a
// null pointer stays null.
ShadingState* DeferPhongLocal::enableCookTorrance() { return DeferCookTorranceLocal::getPointer(); }

ShadingState* DeferPhongLocal::enableGooch() { return DeferGoochLocal::getPointer(); }
