/*
 * Supplies the Gooch state for deferred local lights and the moves out of it. Requests for
 * deferred, local or Gooch return the same object, so repeating a choice is harmless. Other
 * requests return the matching neighbour, which has to be created during setup because a switch
 * does not build it.
 */
#include "DeferGoochLocal.h"

#include "DeferBlinnPhongLocal.h"
#include "DeferCookTorranceLocal.h"
#include "DeferGoochGlobal.h"
#include "DeferGoochSpot.h"
#include "DeferPhongLocal.h"
#include "TiledGoochLocal.h"
#include "TradGoochLocal.h"

DeferGoochLocal* DeferGoochLocal::singleton = nullptr;

// Only the first call reads lightGeometry, passing it on with the billboard and Gooch local
// programs.
DeferGoochLocal* DeferGoochLocal::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton = new DeferGoochLocal(
            lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Billboard.cg",
            "Source/ShaderPrograms/DeferredShading/fp_GoochLocal.cg",
            "Deferred shading with Gooch illumination and point lights with local influence");
    return singleton;
}

DeferGoochLocal* DeferGoochLocal::getPointer() { return singleton; }

ShadingState* DeferGoochLocal::enableTraditional() { return TradGoochLocal::getPointer(); }

ShadingState* DeferGoochLocal::enableDeferred() { return singleton; }

ShadingState* DeferGoochLocal::enableTiled() { return TiledGoochLocal::getPointer(); }

ShadingState* DeferGoochLocal::enableLocal() { return singleton; }

ShadingState* DeferGoochLocal::enableSpot() { return DeferGoochSpot::getPointer(); }

// Also changes the geometry program in use, from the billboard to the full-screen quad.
ShadingState* DeferGoochLocal::enableGlobal() { return DeferGoochGlobal::getPointer(); }

ShadingState* DeferGoochLocal::enablePhong() { return DeferPhongLocal::getPointer(); }

ShadingState* DeferGoochLocal::enableBlinnPhong() { return DeferBlinnPhongLocal::getPointer(); }

ShadingState* DeferGoochLocal::enableCookTorrance() { return DeferCookTorranceLocal::getPointer(); }

ShadingState* DeferGoochLocal::enableGooch() { return singleton; }
