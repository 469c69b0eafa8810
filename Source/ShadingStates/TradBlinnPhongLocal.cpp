#include "TradBlinnPhongLocal.h"

#include "DeferBlinnPhongLocal.h"
#include "TiledBlinnPhongLocal.h"
#include "TradBlinnPhongGlobal.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceLocal.h"
#include "TradGoochLocal.h"
#include "TradPhongLocal.h"

TradBlinnPhongLocal* TradBlinnPhongLocal::singleton = nullptr;

TradBlinnPhongLocal* TradBlinnPhongLocal::getInstance(unsigned short maxLights,
                                                      Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradBlinnPhongLocal(
            maxLights, lightGeometry,
            "Source/ShaderPrograms/TraditionalShading/fp_BlinnPhongLocal.cg",
            "Traditional shading with Blinn-Phong illumination and point lights with local "
            "influence");
    return singleton;
}

TradBlinnPhongLocal* TradBlinnPhongLocal::getPointer() { return singleton; }

ShadingState* TradBlinnPhongLocal::enableTraditional() { return singleton; }

ShadingState* TradBlinnPhongLocal::enableDeferred() { return DeferBlinnPhongLocal::getPointer(); }

ShadingState* TradBlinnPhongLocal::enableTiled() { return TiledBlinnPhongLocal::getPointer(); }

ShadingState* TradBlinnPhongLocal::enableLocal() { return singleton; }

ShadingState* TradBlinnPhongLocal::enableSpot() { return TradBlinnPhongSpot::getPointer(); }

ShadingState* TradBlinnPhongLocal::enableGlobal() { return TradBlinnPhongGlobal::getPointer(); }

ShadingState* TradBlinnPhongLocal::enablePhong() { return TradPhongLocal::getPointer(); }

ShadingState* TradBlinnPhongLocal::enableBlinnPhong() { return singleton; }

ShadingState* TradBlinnPhongLocal::enableCookTorrance() {
    return TradCookTorranceLocal::getPointer();
}

ShadingState* TradBlinnPhongLocal::enableGooch() { return TradGoochLocal::getPointer(); }
