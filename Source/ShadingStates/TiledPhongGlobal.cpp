#include "TiledPhongGlobal.h"

#include "DeferPhongGlobal.h"
#include "TiledBlinnPhongGlobal.h"
#include "TiledCookTorranceGlobal.h"
#include "TiledGoochGlobal.h"
#include "TiledPhongLocal.h"
#include "TiledPhongSpot.h"
#include "TradPhongGlobal.h"

TiledPhongGlobal* TiledPhongGlobal::singleton = nullptr;

TiledPhongGlobal* TiledPhongGlobal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledPhongGlobal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_PhongGlobal.cg",
            "Tiled forward shading with Phong illumination and point lights with global influence",
            LightKind::Global);
    return singleton;
}

TiledPhongGlobal* TiledPhongGlobal::getPointer() { return singleton; }

ShadingState* TiledPhongGlobal::enableTraditional() { return TradPhongGlobal::getPointer(); }

ShadingState* TiledPhongGlobal::enableDeferred() { return DeferPhongGlobal::getPointer(); }

ShadingState* TiledPhongGlobal::enableTiled() { return singleton; }

ShadingState* TiledPhongGlobal::enableLocal() { return TiledPhongLocal::getPointer(); }

ShadingState* TiledPhongGlobal::enableSpot() { return TiledPhongSpot::getPointer(); }

ShadingState* TiledPhongGlobal::enableGlobal() { return singleton; }

ShadingState* TiledPhongGlobal::enablePhong() { return singleton; }

ShadingState* TiledPhongGlobal::enableBlinnPhong() { return TiledBlinnPhongGlobal::getPointer(); }

ShadingState* TiledPhongGlobal::enableCookTorrance() {
    return TiledCookTorranceGlobal::getPointer();
}

ShadingState* TiledPhongGlobal::enableGooch() { return TiledGoochGlobal::getPointer(); }
