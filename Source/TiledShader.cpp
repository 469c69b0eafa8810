#include "TiledShader.h"

TiledShader::TiledShader(unsigned short maxLights, Geometry* lightGeometry,
                         const std::string& fragmentProgramFile, const std::string& description,
                         LightKind lightKind)
    : TradShader(maxLights, lightGeometry, fragmentProgramFile, description,
                 lightKind == LightKind::Spot,
                 lightKind == LightKind::Spot ? spotEdgeSoftness : pointLightSpotEdgeSoftness),
      lightKind(lightKind) {}
