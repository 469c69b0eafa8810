#include "TiledGoochLocal.h"

#include "DeferGoochLocal.h"
#include "TiledBlinnPhongLocal.h"
#include "TiledCookTorranceLocal.h"
#include "TiledGoochGlobal.h"
#include "TiledGoochSpot.h"
#include "TiledPhongLocal.h"
#include "TradGoochLocal.h"

TiledGoochLocal* TiledGoochLocal::singleton = nullptr;

TiledGoochLocal* TiledGoochLocal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledGoochLocal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_GoochLocal.cg",
            "Tiled forward shading with Gooch illumination and point lights with local influence",
            LightKind::Local);
    return singleton;
}

TiledGoochLocal* TiledGoochLocal::getPointer() { return singleton; }

ShadingState* TiledGoochLocal::enableTraditional() { return TradGoochLocal::getPointer(); }

ShadingState* TiledGoochLocal::enableDeferred() { return DeferGoochLocal::getPointer(); }

ShadingState* TiledGoochLocal::enableTiled() { return singleton; }

ShadingState* TiledGoochLocal::enableLocal() { return singleton; }

ShadingState* TiledGoochLocal::enableSpot() { return TiledGoochSpot::getPointer(); }

ShadingState* TiledGoochLocal::enableGlobal() { return TiledGoochGlobal::getPointer(); }

ShadingState* TiledGoochLocal::enablePhong() { return TiledPhongLocal::getPointer(); }

ShadingState* TiledGoochLocal::enableBlinnPhong() { return TiledBlinnPhongLocal::getPointer(); }

ShadingState* TiledGoochLocal::enableCookTorrance() { return TiledCookTorranceLocal::getPointer(); }

ShadingState* TiledGoochLocal::enableGooch() { return singleton; }
