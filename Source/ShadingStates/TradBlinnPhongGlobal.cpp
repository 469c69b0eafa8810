#include "TradBlinnPhongGlobal.h"

#include "DeferBlinnPhongGlobal.h"
#include "TiledBlinnPhongGlobal.h"
#include "TradBlinnPhongLocal.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceGlobal.h"
#include "TradGoochGlobal.h"
#include "TradPhongGlobal.h"

TradBlinnPhongGlobal* TradBlinnPhongGlobal::singleton = nullptr;

TradBlinnPhongGlobal* TradBlinnPhongGlobal::getInstance(unsigned short maxLights,
                                                        Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TradBlinnPhongGlobal(
            maxLights, lightGeometry,
            "Source/ShaderPrograms/TraditionalShading/fp_BlinnPhongGlobal.cg",
            "Traditional shading with Blinn-Phong illumination and point lights with global "
            "influence");
    return singleton;
}

TradBlinnPhongGlobal* TradBlinnPhongGlobal::getPointer() { return singleton; }

ShadingState* TradBlinnPhongGlobal::enableTraditional() { return singleton; }

ShadingState* TradBlinnPhongGlobal::enableDeferred() { return DeferBlinnPhongGlobal::getPointer(); }

ShadingState* TradBlinnPhongGlobal::enableTiled() { return TiledBlinnPhongGlobal::getPointer(); }

ShadingState* TradBlinnPhongGlobal::enableLocal() { return TradBlinnPhongLocal::getPointer(); }

ShadingState* TradBlinnPhongGlobal::enableSpot() { return TradBlinnPhongSpot::getPointer(); }

ShadingState* TradBlinnPhongGlobal::enableGlobal() { return singleton; }

ShadingState* TradBlinnPhongGlobal::enablePhong() { return TradPhongGlobal::getPointer(); }

ShadingState* TradBlinnPhongGlobal::enableBlinnPhong() { return singleton; }

ShadingState* TradBlinnPhongGlobal::enableCookTorrance() {
    return TradCookTorranceGlobal::getPointer();
}

ShadingState* TradBlinnPhongGlobal::enableGooch() { return TradGoochGlobal::getPointer(); }
