#include "TradBlinnPhongSpot.h"

#include "DeferBlinnPhongSpot.h"
#include "TiledBlinnPhongSpot.h"
#include "TradBlinnPhongGlobal.h"
#include "TradBlinnPhongLocal.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochSpot.h"
#include "TradPhongSpot.h"

TradBlinnPhongSpot* TradBlinnPhongSpot::singleton = nullptr;

TradBlinnPhongSpot* TradBlinnPhongSpot::getInstance(unsigned short maxLights,
                                                    Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradBlinnPhongSpot(
            maxLights, lightGeometry,
            "Source/ShaderPrograms/TraditionalShading/fp_BlinnPhongSpot.cg",
            "Traditional shading with Blinn-Phong illumination and spot lights");
    return singleton;
}

TradBlinnPhongSpot* TradBlinnPhongSpot::getPointer() { return singleton; }

ShadingState* TradBlinnPhongSpot::enableTraditional() { return singleton; }

ShadingState* TradBlinnPhongSpot::enableDeferred() { return DeferBlinnPhongSpot::getPointer(); }

ShadingState* TradBlinnPhongSpot::enableTiled() { return TiledBlinnPhongSpot::getPointer(); }

ShadingState* TradBlinnPhongSpot::enableLocal() { return TradBlinnPhongLocal::getPointer(); }

ShadingState* TradBlinnPhongSpot::enableSpot() { return singleton; }

ShadingState* TradBlinnPhongSpot::enableGlobal() { return TradBlinnPhongGlobal::getPointer(); }

ShadingState* TradBlinnPhongSpot::enablePhong() { return TradPhongSpot::getPointer(); }

ShadingState* TradBlinnPhongSpot::enableBlinnPhong() { return singleton; }

ShadingState* TradBlinnPhongSpot::enableCookTorrance() {
    return TradCookTorranceSpot::getPointer();
}

ShadingState* TradBlinnPhongSpot::enableGooch() { return TradGoochSpot::getPointer(); }
