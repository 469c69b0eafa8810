#pragma once

#include "ShadingStateTable.h"
#include "TradShader.h"

// Base of the twelve tiled forward states: forward shading whose fragment program loops only
// over the lights listed for its pixel's screen tile. The lights reach it as they reach the
// traditional states (eye space, by transform feedback, in texture buffers).
class TiledShader : public TradShader {
public:
    LightKind lightKind;

protected:
    TiledShader(unsigned short maxLights, Geometry* lightGeometry,
                const std::string& fragmentProgramFile, const std::string& description,
                LightKind lightKind);
};
