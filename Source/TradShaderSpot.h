#pragma once

#include "TradShader.h"

// Base of the four traditional states with spot lights: the fragment program also receives
// every light's eye-space direction ("tboSpotDir"), captured in the same draw as its position.
class TradShaderSpot : public TradShader {
protected:
    TradShaderSpot(unsigned short maxLights, Geometry* lightGeometry,
                   const std::string& fragmentProgramFile, const std::string& description)
        : TradShader(maxLights, lightGeometry, fragmentProgramFile, description, true,
                     spotEdgeSoftness) {}
};
