#include "TiledCookTorranceLocal.h"

#include "DeferCookTorranceLocal.h"
#include "TiledBlinnPhongLocal.h"
#include "TiledCookTorranceGlobal.h"
#include "TiledCookTorranceSpot.h"
#include "TiledGoochLocal.h"
#include "TiledPhongLocal.h"
#include "TradCookTorranceLocal.h"

TiledCookTorranceLocal* TiledCookTorranceLocal::singleton = nullptr;

TiledCookTorranceLocal* TiledCookTorranceLocal::getInstance(unsigned short maxLights,
                                                            Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledCookTorranceLocal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_CookTorranceLocal.cg",
            "Tiled forward shading with Cook-Torrance illumination and point lights with local "
            "influence",
            LightKind::Local);
    return singleton;
}

TiledCookTorranceLocal* TiledCookTorranceLocal::getPointer() { return singleton; }

ShadingState* TiledCookTorranceLocal::enableTraditional() {
    return TradCookTorranceLocal::getPointer();
}

ShadingState* TiledCookTorranceLocal::enableDeferred() {
    return DeferCookTorranceLocal::getPointer();
}

ShadingState* TiledCookTorranceLocal::enableTiled() { return singleton; }

ShadingState* TiledCookTorranceLocal::enableLocal() { return singleton; }

ShadingState* TiledCookTorranceLocal::enableSpot() { return TiledCookTorranceSpot::getPointer(); }

ShadingState* TiledCookTorranceLocal::enableGlobal() {
    return TiledCookTorranceGlobal::getPointer();
}

ShadingState* TiledCookTorranceLocal::enablePhong() { return TiledPhongLocal::getPointer(); }

ShadingState* TiledCookTorranceLocal::enableBlinnPhong() {
    return TiledBlinnPhongLocal::getPointer();
}

ShadingState* TiledCookTorranceLocal::enableCookTorrance() { return singleton; }

ShadingState* TiledCookTorranceLocal::enableGooch() { return TiledGoochLocal::getPointer(); }
