/*
 * Blends pseudo-random values hashed from integer lattice points into smooth noise, and sums
 * octaves of it for finer detail. The cell function shares the hashing and wrapping but measures
 * distances to one jittered point per cell. Nothing is stored between calls, so equal arguments
 * give equal results.
 */
#include "Noise.h"

#include "Random.h"

#include <cmath>

namespace assetgen {

namespace {

int wrap(int i, int period) {
    if (period <= 0)
        return i;
    // The remainder takes the sign of i, so negative cells need the shift: with period 4, -1 gives
    // -1 and then 3.
    int r = i % period;
    return r < 0 ? r + period : r;
}

float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float lattice(int x, int y, int px, int py, uint32_t seed) {
    return hashToUnit(hash3(wrap(x, px), wrap(y, py), 0, seed));
}

} // namespace

float valueNoise(float x, float y, int px, int py, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    float a = lattice(ix, iy, px, py, seed), b = lattice(ix + 1, iy, px, py, seed);
    float c = lattice(ix, iy + 1, px, py, seed), d = lattice(ix + 1, iy + 1, px, py, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float fbm(float x, float y, int octaves, int px, int py, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, px, py, seed + 1013u * o);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        // The periods double with the coordinates, so every octave still repeats over the original
        // tile; 0 stays 0 and keeps wrapping off.
        px *= 2;
        py *= 2;
    }
    // With gain 0.5 and 3 octaves, norm is 1.75; octaves must be at least 1, or this is 0 / 0.
    return sum / norm;
}

float valueNoise3(const Vec3& p, uint32_t seed) {
    float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float tx = fade(p.x - fx), ty = fade(p.y - fy), tz = fade(p.z - fz);
    auto h = [&](int dx, int dy, int dz) {
        return hashToUnit(hash3(ix + dx, iy + dy, iz + dz, seed));
    };
    float x00 = lerp(h(0, 0, 0), h(1, 0, 0), tx), x10 = lerp(h(0, 1, 0), h(1, 1, 0), tx);
    float x01 = lerp(h(0, 0, 1), h(1, 0, 1), tx), x11 = lerp(h(0, 1, 1), h(1, 1, 1), tx);
    return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

float fbm3(const Vec3& p, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    Vec3 q = p;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise3(q, seed + 7919u * o);
        norm += amp;
        amp *= 0.5f;
        q = q * 2.03f;
    }
    return sum / norm;
}

VoronoiSample voronoi(float x, float y, int px, int py, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    VoronoiSample s{1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int cx = ix + dx, cy = iy + dy;
            uint32_t h = hash3(wrap(cx, px), wrap(cy, py), 1, seed);
            // The hash used the wrapped cell, but the point is placed from the unwrapped one, so
            // distances stay continuous across the seam. These px and py hide the periods from
            // here on.
            float px = cx + hashToUnit(h), py = cy + hashToUnit(hash32(h));
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < s.f1) {
                s.f2 = s.f1;
                s.f1 = d;
                s.cellId = h;
            } else if (d < s.f2) {
                s.f2 = d;
            }
        }
    return s;
}

} // namespace assetgen
