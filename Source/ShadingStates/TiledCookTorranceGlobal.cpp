#include "TiledCookTorranceGlobal.h"

#include "DeferCookTorranceGlobal.h"
#include "TiledBlinnPhongGlobal.h"
#include "TiledCookTorranceLocal.h"
#include "TiledCookTorranceSpot.h"
#include "TiledGoochGlobal.h"
#include "TiledPhongGlobal.h"
#include "TradCookTorranceGlobal.h"

TiledCookTorranceGlobal* TiledCookTorranceGlobal::singleton = nullptr;

TiledCookTorranceGlobal* TiledCookTorranceGlobal::getInstance(unsigned short maxLights,
                                                              Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledCookTorranceGlobal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_CookTorranceGlobal.cg",
            "Tiled forward shading with Cook-Torrance illumination and point lights with global "
            "influence",
            LightKind::Global);
    return singleton;
}

TiledCookTorranceGlobal* TiledCookTorranceGlobal::getPointer() { return singleton; }

ShadingState* TiledCookTorranceGlobal::enableTraditional() {
    return TradCookTorranceGlobal::getPointer();
}

ShadingState* TiledCookTorranceGlobal::enableDeferred() {
    return DeferCookTorranceGlobal::getPointer();
}

ShadingState* TiledCookTorranceGlobal::enableTiled() { return singleton; }

ShadingState* TiledCookTorranceGlobal::enableLocal() {
    return TiledCookTorranceLocal::getPointer();
}

ShadingState* TiledCookTorranceGlobal::enableSpot() { return TiledCookTorranceSpot::getPointer(); }

ShadingState* TiledCookTorranceGlobal::enableGlobal() { return singleton; }

ShadingState* TiledCookTorranceGlobal::enablePhong() { return TiledPhongGlobal::getPointer(); }

ShadingState* TiledCookTorranceGlobal::enableBlinnPhong() {
    return TiledBlinnPhongGlobal::getPointer();
}

ShadingState* TiledCookTorranceGlobal::enableCookTorrance() { return singleton; }

ShadingState* TiledCookTorranceGlobal::enableGooch() { return TiledGoochGlobal::getPointer(); }
