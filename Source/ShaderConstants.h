#pragma once

#include <string>
#include <utility>
#include <vector>

// Values that the C++ side and the shader programs share, each written once, here. The
// program factory hands them to every program it loads as the include file "Constants.glsl"
// (shaderConstantsInclude), so that the two sides cannot drift apart.
namespace shaderconstants {

// Pixels along a side of the screen tiles whose depth ranges let the local lights skip what
// they cannot reach (TILE_SIZE).
constexpr int tileSize = 8;
// Tiles along a screen side of `pixels`, the last one partly off screen.
constexpr int tilesOver(int pixels) { return (pixels + tileSize - 1) / tileSize; }

// The light tornados: room for this many lights, and the radius of a tornado around its
// axis, in scene units (MAX_LIGHTS, TORNADO_RADIUS).
constexpr unsigned short maxLights = 500;
constexpr float tornadoRadius = 15.0f;

// The band of heights above the ground in which the lights whirl, in scene units
// (LIGHT_LOWEST, LIGHT_HIGHEST).
constexpr float lightLowest = 3.0f;
constexpr float lightHighest = 48.0f;

// Each light's fourth direction value is a random number from 0 to this: it widens the
// light's spot cone and sets its own pace in the tornado (MAX_LIGHT_VARIETY).
constexpr float maxLightVariety = 0.03f;

// Tiled forward shading keeps each tile's light list in a block of this many columns and rows
// of one image (TILE_LIST_COLUMNS, TILE_LIST_ROWS): room for every light, so that a tile that
// all lights reach loses none of them.
constexpr int tileListColumns = 20;
constexpr int tileListRows = 25;
static_assert(tileListColumns * tileListRows >= maxLights, "a tile's list must hold every light");

} // namespace shaderconstants

// The text of "Constants.glsl": one #define per value above.
std::string shaderConstantsInclude();

// A float as a GLSL literal that reads back as the same float.
std::string glslFloat(float value);

// The text of an include file the program generates: `comment` on its first line, then one
// #define per name and value, guarded by `guard` like the shared files, since several of them
// may include it into one program.
std::string generatedInclude(const std::string& comment, const std::string& guard,
                             const std::vector<std::pair<std::string, std::string>>& defines);
