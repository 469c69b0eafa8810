/*
 * Creates the shared Phong state for spot lights and gives the way out of it for each choice. The
 * light type links keep Phong, the illumination links keep spot lights, and the technique links
 * keep both. A new illumination for spot lights therefore needs a link here and in the other spot
 * states, besides its own links back.
 */
#include "TradPhongSpot.h"

#include "DeferPhongSpot.h"
#include "TiledPhongSpot.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochSpot.h"
#include "TradPhongGlobal.h"
#include "TradPhongLocal.h"

TradPhongSpot* TradPhongSpot::singleton = nullptr;

TradPhongSpot* TradPhongSpot::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradPhongSpot(
            maxLights, lightGeometry, "Source/ShaderPrograms/TraditionalShading/fp_PhongSpot.cg",
            "Traditional shading with Phong illumination and spot lights");
    return singleton;
}

// Null until the first getInstance call, and the same object from then on.
TradPhongSpot* TradPhongSpot::getPointer() { return singleton; }

ShadingState* TradPhongSpot::enableTraditional() { return singleton; }

ShadingState* TradPhongSpot::enableDeferred() { return DeferPhongSpot::getPointer(); }

ShadingState* TradPhongSpot::enableTiled() { return TiledPhongSpot::getPointer(); }

ShadingState* TradPhongSpot::enableLocal() { return TradPhongLocal::getPointer(); }

ShadingState* TradPhongSpot::enableSpot() { return singleton; }

// From here, enableGlobal then enableGooch gives TradGoochGlobal, provided TradPhongGlobal exists
// to take the second call.
ShadingState* TradPhongSpot::enableGlobal() { return TradPhongGlobal::getPointer(); }

ShadingState* TradPhongSpot::enablePhong() { return singleton; }

ShadingState* TradPhongSpot::enableBlinnPhong() { return TradBlinnPhongSpot::getPointer(); }

ShadingState* TradPhongSpot::enableCookTorrance() { return TradCookTorranceSpot::getPointer(); }

ShadingState* TradPhongSpot::enableGooch() { return TradGoochSpot::getPointer(); }
