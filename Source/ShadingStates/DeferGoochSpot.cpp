/*
 * Supplies the Gooch state for deferred spot lights and selects the next state when one setting
 * changes. The including of sibling headers happens here rather than in the class header, which
 * keeps the mutually linked state classes from including each other in a circle.
 */
#include "DeferGoochSpot.h"

#include "DeferBlinnPhongSpot.h"
#include "DeferCookTorranceSpot.h"
#include "DeferGoochGlobal.h"
#include "DeferGoochLocal.h"
#include "DeferPhongSpot.h"
#include "TiledGoochSpot.h"
#include "TradGoochSpot.h"

DeferGoochSpot* DeferGoochSpot::singleton = nullptr;

// Runs the constructor once, with the pyramid geometry program and the Gooch spot program; later
// arguments are ignored.
DeferGoochSpot* DeferGoochSpot::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton =
            new DeferGoochSpot(lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Pyramid.cg",
                               "Source/ShaderPrograms/DeferredShading/fp_GoochSpot.cg",
                               "Deferred shading with Gooch illumination and spot lights");
    return singleton;
}

DeferGoochSpot* DeferGoochSpot::getPointer() { return singleton; }

ShadingState* DeferGoochSpot::enableTraditional() { return TradGoochSpot::getPointer(); }

ShadingState* DeferGoochSpot::enableDeferred() { return singleton; }

ShadingState* DeferGoochSpot::enableTiled() { return TiledGoochSpot::getPointer(); }

ShadingState* DeferGoochSpot::enableLocal() { return DeferGoochLocal::getPointer(); }

ShadingState* DeferGoochSpot::enableSpot() { return singleton; }

ShadingState* DeferGoochSpot::enableGlobal() { return DeferGoochGlobal::getPointer(); }

ShadingState* DeferGoochSpot::enablePhong() { return DeferPhongSpot::getPointer(); }

ShadingState* DeferGoochSpot::enableBlinnPhong() { return DeferBlinnPhongSpot::getPointer(); }

// Changes the illumination but keeps the pyramid program, since both states cover deferred spot
// lights.
ShadingState* DeferGoochSpot::enableCookTorrance() { return DeferCookTorranceSpot::getPointer(); }

ShadingState* DeferGoochSpot::enableGooch() { return singleton; }
