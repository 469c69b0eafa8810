#include "TiledGoochSpot.h"

#include "DeferGoochSpot.h"
#include "TiledBlinnPhongSpot.h"
#include "TiledCookTorranceSpot.h"
#include "TiledGoochGlobal.h"
#include "TiledGoochLocal.h"
#include "TiledPhongSpot.h"
#include "TradGoochSpot.h"

TiledGoochSpot* TiledGoochSpot::singleton = nullptr;

TiledGoochSpot* TiledGoochSpot::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledGoochSpot(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_GoochSpot.cg",
            "Tiled forward shading with Gooch illumination and spot lights", LightKind::Spot);
    return singleton;
}

TiledGoochSpot* TiledGoochSpot::getPointer() { return singleton; }

ShadingState* TiledGoochSpot::enableTraditional() { return TradGoochSpot::getPointer(); }

ShadingState* TiledGoochSpot::enableDeferred() { return DeferGoochSpot::getPointer(); }

ShadingState* TiledGoochSpot::enableTiled() { return singleton; }

ShadingState* TiledGoochSpot::enableLocal() { return TiledGoochLocal::getPointer(); }

ShadingState* TiledGoochSpot::enableSpot() { return singleton; }

ShadingState* TiledGoochSpot::enableGlobal() { return TiledGoochGlobal::getPointer(); }

ShadingState* TiledGoochSpot::enablePhong() { return TiledPhongSpot::getPointer(); }

ShadingState* TiledGoochSpot::enableBlinnPhong() { return TiledBlinnPhongSpot::getPointer(); }

ShadingState* TiledGoochSpot::enableCookTorrance() { return TiledCookTorranceSpot::getPointer(); }

ShadingState* TiledGoochSpot::enableGooch() { return singleton; }
