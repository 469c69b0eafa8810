// The tiled states' light lists: per screen tile, the number of lights listed and, in a block
// of TILE_LIST_COLUMNS x TILE_LIST_ROWS texels of a second image, their indices, room for
// every light. Written by the light assignment (fp_AssignLights), read by the lit pass. The
// including file may set the images' access (TILE_COUNTS_ACCESS, TILE_LISTS_ACCESS) before
// including; readers get readonly.
#ifndef TILELISTS_GLSL
#define TILELISTS_GLSL

#include "Constants.glsl"

#ifndef TILE_COUNTS_ACCESS
#define TILE_COUNTS_ACCESS readonly
#endif
#ifndef TILE_LISTS_ACCESS
#define TILE_LISTS_ACCESS readonly
#endif

// Image units, bound by TiledShader.
layout(binding = 0, r32ui) TILE_COUNTS_ACCESS uniform uimage2D tileLightCounts;
layout(binding = 1, r16ui) TILE_LISTS_ACCESS uniform uimage2D tileLightLists;

// The texel of entry `entry` of the tile's list.
ivec2 tileListTexel(ivec2 tile, int entry) {
    return tile * ivec2(TILE_LIST_COLUMNS, TILE_LIST_ROWS) +
           ivec2(entry % TILE_LIST_COLUMNS, entry / TILE_LIST_COLUMNS);
}

#endif
