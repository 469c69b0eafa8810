#include "TiledPhongLocal.h"

#include "DeferPhongLocal.h"
#include "TiledBlinnPhongLocal.h"
#include "TiledCookTorranceLocal.h"
#include "TiledGoochLocal.h"
#include "TiledPhongGlobal.h"
#include "TiledPhongSpot.h"
#include "TradPhongLocal.h"

TiledPhongLocal* TiledPhongLocal::singleton = nullptr;

TiledPhongLocal* TiledPhongLocal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledPhongLocal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_PhongLocal.cg",
            "Tiled forward shading with Phong illumination and point lights with local influence",
            LightKind::Local);
    return singleton;
}

TiledPhongLocal* TiledPhongLocal::getPointer() { return singleton; }

ShadingState* TiledPhongLocal::enableTraditional() { return TradPhongLocal::getPointer(); }

ShadingState* TiledPhongLocal::enableDeferred() { return DeferPhongLocal::getPointer(); }

ShadingState* TiledPhongLocal::enableTiled() { return singleton; }

ShadingState* TiledPhongLocal::enableLocal() { return singleton; }

ShadingState* TiledPhongLocal::enableSpot() { return TiledPhongSpot::getPointer(); }

ShadingState* TiledPhongLocal::enableGlobal() { return TiledPhongGlobal::getPointer(); }

ShadingState* TiledPhongLocal::enablePhong() { return singleton; }

ShadingState* TiledPhongLocal::enableBlinnPhong() { return TiledBlinnPhongLocal::getPointer(); }

ShadingState* TiledPhongLocal::enableCookTorrance() { return TiledCookTorranceLocal::getPointer(); }

ShadingState* TiledPhongLocal::enableGooch() { return TiledGoochLocal::getPointer(); }
