#include "TradCookTorranceGlobal.h"

#include "DeferCookTorranceGlobal.h"
#include "TiledCookTorranceGlobal.h"
#include "TradBlinnPhongGlobal.h"
#include "TradCookTorranceLocal.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochGlobal.h"
#include "TradPhongGlobal.h"

TradCookTorranceGlobal* TradCookTorranceGlobal::singleton = nullptr;

TradCookTorranceGlobal* TradCookTorranceGlobal::getInstance(unsigned short maxLights,
                                                            Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradCookTorranceGlobal(
            maxLights, lightGeometry,
            "Source/ShaderPrograms/TraditionalShading/fp_CookTorranceGlobal.cg",
            "Traditional shading with Cook-Torrance illumination and point lights with global "
            "influence");
    return singleton;
}

TradCookTorranceGlobal* TradCookTorranceGlobal::getPointer() { return singleton; }

ShadingState* TradCookTorranceGlobal::enableTraditional() { return singleton; }

ShadingState* TradCookTorranceGlobal::enableDeferred() {
    return DeferCookTorranceGlobal::getPointer();
}

ShadingState* TradCookTorranceGlobal::enableTiled() {
    return TiledCookTorranceGlobal::getPointer();
}

ShadingState* TradCookTorranceGlobal::enableLocal() { return TradCookTorranceLocal::getPointer(); }

ShadingState* TradCookTorranceGlobal::enableSpot() { return TradCookTorranceSpot::getPointer(); }

ShadingState* TradCookTorranceGlobal::enableGlobal() { return singleton; }

ShadingState* TradCookTorranceGlobal::enablePhong() { return TradPhongGlobal::getPointer(); }

ShadingState* TradCookTorranceGlobal::enableBlinnPhong() {
    return TradBlinnPhongGlobal::getPointer();
}

ShadingState* TradCookTorranceGlobal::enableCookTorrance() { return singleton; }

ShadingState* TradCookTorranceGlobal::enableGooch() { return TradGoochGlobal::getPointer(); }
