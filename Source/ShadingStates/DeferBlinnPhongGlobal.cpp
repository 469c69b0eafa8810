/*
 * Implements the deferred Blinn-Phong state for global lights as a lazily created singleton and
 * wires it to its neighbours. Each transition changes one choice and keeps the other two, so it
 * returns either another class's instance or, where the choice is already made, this one.
 */
#include "DeferBlinnPhongGlobal.h"

#include "DeferBlinnPhongLocal.h"
#include "DeferBlinnPhongSpot.h"
#include "DeferCookTorranceGlobal.h"
#include "DeferGoochGlobal.h"
#include "DeferPhongGlobal.h"
#include "TiledBlinnPhongGlobal.h"
#include "TradBlinnPhongGlobal.h"

DeferBlinnPhongGlobal* DeferBlinnPhongGlobal::singleton = nullptr;

DeferBlinnPhongGlobal* DeferBlinnPhongGlobal::getInstance(Geometry* lightGeometry) {
    // The first call fixes the light geometry; later calls return the same object and ignore their
    // argument. The geometry program is the full-screen quad, where the local state passes a
    // billboard and the spot state a pyramid.
    if (!singleton)
        singleton = new DeferBlinnPhongGlobal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_FullScreenQuad.cg",
            "Source/ShaderPrograms/DeferredShading/fp_BlinnPhongGlobal.cg",
            "Deferred shading with Blinn-Phong illumination and point lights with global "
            "influence");
    return singleton;
}

// Never creates the state: it returns null until getInstance has run.
DeferBlinnPhongGlobal* DeferBlinnPhongGlobal::getPointer() { return singleton; }

ShadingState* DeferBlinnPhongGlobal::enableTraditional() {
    return TradBlinnPhongGlobal::getPointer();
}

ShadingState* DeferBlinnPhongGlobal::enableDeferred() { return singleton; }

ShadingState* DeferBlinnPhongGlobal::enableTiled() { return TiledBlinnPhongGlobal::getPointer(); }

ShadingState* DeferBlinnPhongGlobal::enableLocal() { return DeferBlinnPhongLocal::getPointer(); }

ShadingState* DeferBlinnPhongGlobal::enableSpot() { return DeferBlinnPhongSpot::getPointer(); }

ShadingState* DeferBlinnPhongGlobal::enableGlobal() { return singleton; }

ShadingState* DeferBlinnPhongGlobal::enablePhong() { return DeferPhongGlobal::getPointer(); }

ShadingState* DeferBlinnPhongGlobal::enableBlinnPhong() { return singleton; }

ShadingState* DeferBlinnPhongGlobal::enableCookTorrance() {
    return DeferCookTorranceGlobal::getPointer();
}

ShadingState* DeferBlinnPhongGlobal::enableGooch() { return DeferGoochGlobal::getPointer(); }
