/*
 * Implements the deferred Blinn-Phong state for spot lights, created once and then shared. Its
 * transitions form a graph with the other states: enableLocal leads to DeferBlinnPhongLocal, whose
 * enableSpot leads back here, so switching back and forth allocates nothing.
 */
#include "DeferBlinnPhongSpot.h"

#include "DeferBlinnPhongGlobal.h"
#include "DeferBlinnPhongLocal.h"
#include "DeferCookTorranceSpot.h"
#include "DeferGoochSpot.h"
#include "DeferPhongSpot.h"
#include "TiledBlinnPhongSpot.h"
#include "TradBlinnPhongSpot.h"

DeferBlinnPhongSpot* DeferBlinnPhongSpot::singleton = nullptr;

DeferBlinnPhongSpot* DeferBlinnPhongSpot::getInstance(Geometry* lightGeometry) {
    // The geometry passed first is kept for the run, since an existing instance is returned as it
    // is. Spot lights get the pyramid geometry program together with the spot fragment program.
    if (!singleton)
        singleton = new DeferBlinnPhongSpot(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Pyramid.cg",
            "Source/ShaderPrograms/DeferredShading/fp_BlinnPhongSpot.cg",
            "Deferred shading with Blinn-Phong illumination and spot lights");
    return singleton;
}

// Null until getInstance has created the state, so a transition to it made earlier would hand its
// caller a null pointer.
DeferBlinnPhongSpot* DeferBlinnPhongSpot::getPointer() { return singleton; }

ShadingState* DeferBlinnPhongSpot::enableTraditional() { return TradBlinnPhongSpot::getPointer(); }

ShadingState* DeferBlinnPhongSpot::enableDeferred() { return singleton; }

ShadingState* DeferBlinnPhongSpot::enableTiled() { return TiledBlinnPhongSpot::getPointer(); }

ShadingState* DeferBlinnPhongSpot::enableLocal() { return DeferBlinnPhongLocal::getPointer(); }

ShadingState* DeferBlinnPhongSpot::enableSpot() { return singleton; }

ShadingState* DeferBlinnPhongSpot::enableGlobal() { return DeferBlinnPhongGlobal::getPointer(); }

ShadingState* DeferBlinnPhongSpot::enablePhong() { return DeferPhongSpot::getPointer(); }

ShadingState* DeferBlinnPhongSpot::enableBlinnPhong() { return singleton; }

ShadingState* DeferBlinnPhongSpot::enableCookTorrance() {
    return DeferCookTorranceSpot::getPointer();
}

ShadingState* DeferBlinnPhongSpot::enableGooch() { return DeferGoochSpot::getPointer(); }
