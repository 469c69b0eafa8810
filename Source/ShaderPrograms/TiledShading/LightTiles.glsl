// Shared by the tiled states' light assignment geometry programs: one light point in (as for
// the deferred light programs), one rectangle out over the screen tiles that the light's
// bounds can reach, drawn in a viewport of one pixel per tile. Its fragments (fp_AssignLights)
// test each tile's depth range and list the light there. The rectangle covers whole tiles:
// every tile that any part of the bounds touches gets its fragment.
#ifndef LIGHTTILES_GLSL
#define LIGHTTILES_GLSL

#include "../Common/LightPrimitive.glsl"

layout(triangle_strip, max_vertices = 4) out;

layout(location = LIGHT_TILE_REACH) flat out vec4 lightReach;
layout(location = LIGHT_INDEX) flat out int lightIndex;

void emitTileCorner(vec2 tile, vec2 tiles, vec4 reach) {
    gl_Position = vec4(tile / tiles * 2.0 - 1.0, 0.0, 1.0);
    lightReach = reach;
    lightIndex = pointIndex[0].x;
    EmitVertex();
}

// The tiles that the screen rectangle [lower, upper] (normalised device coordinates) touches,
// each tested there against `reach` (eye-space centre and radius; a negative radius: every
// tile).
void emitTiles(vec2 lower, vec2 upper, vec4 reach) {
    ivec2 tiles = textureSize(texTileDepth);
    vec2 lowerPixel = (lower * 0.5 + 0.5) * screenSize;
    vec2 upperPixel = (upper * 0.5 + 0.5) * screenSize;
    vec2 first = vec2(clamp(ivec2(floor(lowerPixel / float(TILE_SIZE))), ivec2(0), tiles - 1));
    vec2 last = vec2(clamp(ivec2(ceil(upperPixel / float(TILE_SIZE))) - 1, ivec2(0), tiles - 1));
    vec2 size = vec2(tiles);
    emitTileCorner(first, size, reach);
    emitTileCorner(vec2(last.x + 1.0, first.y), size, reach);
    emitTileCorner(vec2(first.x, last.y + 1.0), size, reach);
    emitTileCorner(last + 1.0, size, reach);
    EndPrimitive();
}

#endif
