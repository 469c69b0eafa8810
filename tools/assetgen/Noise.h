// Value noise, fractal sums and Voronoi cells. The 2D forms wrap with an integer
// period so textures made from them tile seamlessly.
#pragma once

#include "MathTypes.h"

#include <cstdint>

namespace assetgen {

// Value noise in [0, 1], periodic with `px` lattice cells in x and `py` in y (0: no wrap).
float valueNoise(float x, float y, int px, int py, uint32_t seed);
// Fractal sum of `octaves` value-noise layers, normalised to [0, 1].
float fbm(float x, float y, int octaves, int px, int py, uint32_t seed, float gain = 0.5f);
// 3D value noise in [0, 1] (not periodic), for displacing surfaces.
float valueNoise3(const Vec3& p, uint32_t seed);
float fbm3(const Vec3& p, int octaves, uint32_t seed);

struct VoronoiSample {
    float f1;        // distance to the nearest feature point, in cell units
    float f2;        // distance to the second nearest
    uint32_t cellId; // hash of the nearest cell, stable per cell
};
VoronoiSample voronoi(float x, float y, int px, int py, uint32_t seed);

} // namespace assetgen
