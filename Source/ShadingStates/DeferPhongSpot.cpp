/*
 * Provides the Phong state for deferred spot lights and its links to the neighbouring states. When
 * a new illumination or light type is added, every such state needs a matching link, or a switch
 * would lose one of the settings it should keep.
 */
#include "DeferPhongSpot.h"

#include "DeferBlinnPhongSpot.h"
#include "DeferCookTorranceSpot.h"
#include "DeferGoochSpot.h"
#include "DeferPhongGlobal.h"
#include "DeferPhongLocal.h"
#include "TiledPhongSpot.h"
#include "TradPhongSpot.h"

DeferPhongSpot* DeferPhongSpot::singleton = nullptr;

// Builds the object on the first call with the pyramid program and Phong spot program, then keeps
// returning it.
DeferPhongSpot* DeferPhongSpot::getInstance(Geometry* lightGeometry) {
    if (!singleton)
        singleton =
            new DeferPhongSpot(lightGeometry, "Source/ShaderPrograms/DeferredShading/gp_Pyramid.cg",
                               "Source/ShaderPrograms/DeferredShading/fp_PhongSpot.cg",
                               "Deferred shading with Phong illumination and spot lights");
    return singleton;
}

DeferPhongSpot* DeferPhongSpot::getPointer() { return singleton; }

ShadingState* DeferPhongSpot::enableTraditional() { return TradPhongSpot::getPointer(); }

ShadingState* DeferPhongSpot::enableDeferred() { return singleton; }

ShadingState* DeferPhongSpot::enableTiled() { return TiledPhongSpot::getPointer(); }

// Leaves spot lights for local ones, which swaps the pyramid program for the billboard one while
// Phong remains.
ShadingState* DeferPhongSpot::enableLocal() { return DeferPhongLocal::getPointer(); }

ShadingState* DeferPhongSpot::enableSpot() { return singleton; }

ShadingState* DeferPhongSpot::enableGlobal() { return DeferPhongGlobal::getPointer(); }

ShadingState* DeferPhongSpot::enablePhong() { return singleton; }

ShadingState* DeferPhongSpot::enableBlinnPhong() { return DeferBlinnPhongSpot::getPointer(); }

ShadingState* DeferPhongSpot::enableCookTorrance() { return DeferCookTorranceSpot::getPointer(); }

ShadingState* DeferPhongSpot::enableGooch() { return DeferGoochSpot::getPointer(); }
