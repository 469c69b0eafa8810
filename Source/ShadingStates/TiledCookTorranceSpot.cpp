#include "TiledCookTorranceSpot.h"

#include "DeferCookTorranceSpot.h"
#include "TiledBlinnPhongSpot.h"
#include "TiledCookTorranceGlobal.h"
#include "TiledCookTorranceLocal.h"
#include "TiledGoochSpot.h"
#include "TiledPhongSpot.h"
#include "TradCookTorranceSpot.h"

TiledCookTorranceSpot* TiledCookTorranceSpot::singleton = nullptr;

TiledCookTorranceSpot* TiledCookTorranceSpot::getInstance(unsigned short maxLights,
                                                          Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledCookTorranceSpot(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_CookTorranceSpot.cg",
            "Tiled forward shading with Cook-Torrance illumination and spot lights",
            LightKind::Spot);
    return singleton;
}

TiledCookTorranceSpot* TiledCookTorranceSpot::getPointer() { return singleton; }

ShadingState* TiledCookTorranceSpot::enableTraditional() {
    return TradCookTorranceSpot::getPointer();
}

ShadingState* TiledCookTorranceSpot::enableDeferred() {
    return DeferCookTorranceSpot::getPointer();
}

ShadingState* TiledCookTorranceSpot::enableTiled() { return singleton; }

ShadingState* TiledCookTorranceSpot::enableLocal() { return TiledCookTorranceLocal::getPointer(); }

ShadingState* TiledCookTorranceSpot::enableSpot() { return singleton; }

ShadingState* TiledCookTorranceSpot::enableGlobal() {
    return TiledCookTorranceGlobal::getPointer();
}

ShadingState* TiledCookTorranceSpot::enablePhong() { return TiledPhongSpot::getPointer(); }

ShadingState* TiledCookTorranceSpot::enableBlinnPhong() {
    return TiledBlinnPhongSpot::getPointer();
}

ShadingState* TiledCookTorranceSpot::enableCookTorrance() { return singleton; }

ShadingState* TiledCookTorranceSpot::enableGooch() { return TiledGoochSpot::getPointer(); }
