// The screen tiles whose depth ranges fp_TileDepth writes and the light geometry programs read.
#ifndef TILEDEPTH_GLSL
#define TILEDEPTH_GLSL

// Pixels along a tile's side (DeferShader::tileSize, which sizes the tile target).
const int TILE_SIZE = 8;

#endif
