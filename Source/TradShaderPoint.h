#pragma once

#include "TradShader.h"

// Base of the eight traditional states with point lights (local or global influence, which
// only the fragment programs tell apart).
class TradShaderPoint : public TradShader {
protected:
    TradShaderPoint(unsigned short maxLights, Geometry* lightGeometry,
                    const std::string& fragmentProgramFile, const std::string& description)
        : TradShader(maxLights, lightGeometry, fragmentProgramFile, description, false,
                     pointLightSpotEdgeSoftness) {}
};
