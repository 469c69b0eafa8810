/*
 * Creates the single state for this combination and answers requests to change one setting at a
 * time. The technique, light type and illumination form three independent axes, so every method
 * moves along one of them or stays put. Moving relies on the target's getInstance having been
 * called beforehand, since the Defer getPointer methods only read a field.
 */
#include "DeferCookTorranceLocal.h"

#include "DeferBlinnPhongLocal.h"
#include "DeferCookTorranceGlobal.h"
#include "DeferCookTorranceSpot.h"
#include "DeferGoochLocal.h"
#include "DeferPhongLocal.h"
#include "TiledCookTorranceLocal.h"
#include "TradCookTorranceLocal.h"

DeferCookTorranceLocal* DeferCookTorranceLocal::singleton = nullptr;

// lightGeometry matters on the first call alone, when it is passed to the constructor with the
// billboard program.
DeferCookTorranceLocal* DeferCookTorranceLocal::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton = new DeferCookTorranceLocal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Billboard.cg",
            "Source/ShaderPrograms/DeferredShading/fp_CookTorranceLocal.cg",
            "Deferred shading with Cook-Torrance illumination and point lights with local "
            "influence");
    return singleton;
}

DeferCookTorranceLocal* DeferCookTorranceLocal::getPointer() { return singleton; }

ShadingState* DeferCookTorranceLocal::enableTraditional() {
    return TradCookTorranceLocal::getPointer();
}

ShadingState* DeferCookTorranceLocal::enableDeferred() { return singleton; }

ShadingState* DeferCookTorranceLocal::enableTiled() { return TiledCookTorranceLocal::getPointer(); }

ShadingState* DeferCookTorranceLocal::enableLocal() { return singleton; }

ShadingState* DeferCookTorranceLocal::enableSpot() { return DeferCookTorranceSpot::getPointer(); }

ShadingState* DeferCookTorranceLocal::enableGlobal() {
    return DeferCookTorranceGlobal::getPointer();
}

ShadingState* DeferCookTorranceLocal::enablePhong() { return DeferPhongLocal::getPointer(); }

// Keeps the deferred technique and local lights; a later enableCookTorrance on that state should
// lead back here.
ShadingState* DeferCookTorranceLocal::enableBlinnPhong() {
    return DeferBlinnPhongLocal::getPointer();
}

ShadingState* DeferCookTorranceLocal::enableCookTorrance() { return singleton; }

ShadingState* DeferCookTorranceLocal::enableGooch() { return DeferGoochLocal::getPointer(); }
