#include "TiledPhongSpot.h"

#include "DeferPhongSpot.h"
#include "TiledBlinnPhongSpot.h"
#include "TiledCookTorranceSpot.h"
#include "TiledGoochSpot.h"
#include "TiledPhongGlobal.h"
#include "TiledPhongLocal.h"
#include "TradPhongSpot.h"

TiledPhongSpot* TiledPhongSpot::singleton = nullptr;

TiledPhongSpot* TiledPhongSpot::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledPhongSpot(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_PhongSpot.cg",
            "Tiled forward shading with Phong illumination and spot lights", LightKind::Spot);
    return singleton;
}

TiledPhongSpot* TiledPhongSpot::getPointer() { return singleton; }

ShadingState* TiledPhongSpot::enableTraditional() { return TradPhongSpot::getPointer(); }

ShadingState* TiledPhongSpot::enableDeferred() { return DeferPhongSpot::getPointer(); }

ShadingState* TiledPhongSpot::enableTiled() { return singleton; }

ShadingState* TiledPhongSpot::enableLocal() { return TiledPhongLocal::getPointer(); }

ShadingState* TiledPhongSpot::enableSpot() { return singleton; }

ShadingState* TiledPhongSpot::enableGlobal() { return TiledPhongGlobal::getPointer(); }

ShadingState* TiledPhongSpot::enablePhong() { return singleton; }

ShadingState* TiledPhongSpot::enableBlinnPhong() { return TiledBlinnPhongSpot::getPointer(); }

ShadingState* TiledPhongSpot::enableCookTorrance() { return TiledCookTorranceSpot::getPointer(); }

ShadingState* TiledPhongSpot::enableGooch() { return TiledGoochSpot::getPointer(); }
