#include "TiledGoochGlobal.h"

#include "DeferGoochGlobal.h"
#include "TiledBlinnPhongGlobal.h"
#include "TiledCookTorranceGlobal.h"
#include "TiledGoochLocal.h"
#include "TiledGoochSpot.h"
#include "TiledPhongGlobal.h"
#include "TradGoochGlobal.h"

TiledGoochGlobal* TiledGoochGlobal::singleton = nullptr;

TiledGoochGlobal* TiledGoochGlobal::getInstance(unsigned short maxLights, Geometry* lightGeometry) {
    if (!singleton)
        singleton = new TiledGoochGlobal(
            maxLights, lightGeometry, "Source/ShaderPrograms/TiledShading/fp_GoochGlobal.cg",
            "Tiled forward shading with Gooch illumination and point lights with global influence",
            LightKind::Global);
    return singleton;
}

TiledGoochGlobal* TiledGoochGlobal::getPointer() { return singleton; }

ShadingState* TiledGoochGlobal::enableTraditional() { return TradGoochGlobal::getPointer(); }

ShadingState* TiledGoochGlobal::enableDeferred() { return DeferGoochGlobal::getPointer(); }

ShadingState* TiledGoochGlobal::enableTiled() { return singleton; }

ShadingState* TiledGoochGlobal::enableLocal() { return TiledGoochLocal::getPointer(); }

ShadingState* TiledGoochGlobal::enableSpot() { return TiledGoochSpot::getPointer(); }

ShadingState* TiledGoochGlobal::enableGlobal() { return singleton; }

ShadingState* TiledGoochGlobal::enablePhong() { return TiledPhongGlobal::getPointer(); }

ShadingState* TiledGoochGlobal::enableBlinnPhong() { return TiledBlinnPhongGlobal::getPointer(); }

ShadingState* TiledGoochGlobal::enableCookTorrance() {
    return TiledCookTorranceGlobal::getPointer();
}

ShadingState* TiledGoochGlobal::enableGooch() { return singleton; }
