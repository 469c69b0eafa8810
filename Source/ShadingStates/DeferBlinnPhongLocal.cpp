/*
 * Implements the deferred Blinn-Phong state for local lights: one shared instance, built on first
 * request, plus the transitions that lead from it to the states differing in a single choice. The
 * targets are looked up at the time of the call, so they have to be created before a transition is
 * used, not before this state is built.
 */
#include "DeferBlinnPhongLocal.h"

#include "DeferBlinnPhongGlobal.h"
#include "DeferBlinnPhongSpot.h"
#include "DeferCookTorranceLocal.h"
#include "DeferGoochLocal.h"
#include "DeferPhongLocal.h"
#include "TiledBlinnPhongLocal.h"
#include "TradBlinnPhongLocal.h"

DeferBlinnPhongLocal* DeferBlinnPhongLocal::singleton = nullptr;

DeferBlinnPhongLocal* DeferBlinnPhongLocal::getInstance(Geometry* lightGeometry) {
    // Later calls skip the construction and disregard `lightGeometry`. The billboard geometry
    // program and the local fragment program are chosen here as a pair.
    if (!singleton)
        singleton = new DeferBlinnPhongLocal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Billboard.cg",
            "Source/ShaderPrograms/DeferredShading/fp_BlinnPhongLocal.cg",
            "Deferred shading with Blinn-Phong illumination and point lights with local influence");
    return singleton;
}

// Gives null before the first getInstance; the spot and global states return this result
// unchecked.
DeferBlinnPhongLocal* DeferBlinnPhongLocal::getPointer() { return singleton; }

ShadingState* DeferBlinnPhongLocal::enableTraditional() {
    return TradBlinnPhongLocal::getPointer();
}

ShadingState* DeferBlinnPhongLocal::enableDeferred() { return singleton; }

ShadingState* DeferBlinnPhongLocal::enableTiled() { return TiledBlinnPhongLocal::getPointer(); }

ShadingState* DeferBlinnPhongLocal::enableLocal() { return singleton; }

ShadingState* DeferBlinnPhongLocal::enableSpot() { return DeferBlinnPhongSpot::getPointer(); }

ShadingState* DeferBlinnPhongLocal::enableGlobal() { return DeferBlinnPhongGlobal::getPointer(); }

ShadingState* DeferBlinnPhongLocal::enablePhong() { return DeferPhongLocal::getPointer(); }

ShadingState* DeferBlinnPhongLocal::enableBlinnPhong() { return singleton; }

ShadingState* DeferBlinnPhongLocal::enableCookTorrance() {
    return DeferCookTorranceLocal::getPointer();
}

ShadingState* DeferBlinnPhongLocal::enableGooch() { return DeferGoochLocal::getPointer(); }
