/*
 * Provides the Phong state for deferred global lights together with its outgoing links. Technique,
 * light type and illumination vary separately, and a method replaces one while the other two carry
 * over. For example, enableLocal then enableGooch goes through DeferPhongLocal to DeferGoochLocal.
 */
#include "DeferPhongGlobal.h"

#include "DeferBlinnPhongGlobal.h"
#include "DeferCookTorranceGlobal.h"
#include "DeferGoochGlobal.h"
#include "DeferPhongLocal.h"
#include "DeferPhongSpot.h"
#include "TiledPhongGlobal.h"
#include "TradPhongGlobal.h"

DeferPhongGlobal* DeferPhongGlobal::singleton = nullptr;

// Returns the same object on every call after the first, whatever lightGeometry is passed.
DeferPhongGlobal* DeferPhongGlobal::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton = new DeferPhongGlobal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_FullScreenQuad.cg",
            "Source/ShaderPrograms/DeferredShading/fp_PhongGlobal.cg",
            "Deferred shading with Phong illumination and point lights with global influence");
    return singleton;
}

DeferPhongGlobal* DeferPhongGlobal::getPointer() { return singleton; }

ShadingState* DeferPhongGlobal::enableTraditional() { return TradPhongGlobal::getPointer(); }

ShadingState* DeferPhongGlobal::enableDeferred() { return singleton; }

ShadingState* DeferPhongGlobal::enableTiled() { return TiledPhongGlobal::getPointer(); }

ShadingState* DeferPhongGlobal::enableLocal() { return DeferPhongLocal::getPointer(); }

ShadingState* DeferPhongGlobal::enableSpot() { return DeferPhongSpot::getPointer(); }

ShadingState* DeferPhongGlobal::enableGlobal() { return singleton; }

// Phong is already active here, so the caller gets the current state back instead of null or a new
// object.
ShadingState* DeferPhongGlobal::enablePhong() { return singleton; }

ShadingState* DeferPhongGlobal::enableBlinnPhong() { return DeferBlinnPhongGlobal::getPointer(); }

ShadingState* DeferPhongGlobal::enableCookTorrance() {
    return DeferCookTorranceGlobal::getPointer();
}

ShadingState* DeferPhongGlobal::enableGooch() { return DeferGoochGlobal::getPointer(); }
