// Deterministic random numbers and hashing (own implementation, so every
// platform and library produces the same sequence).
#pragma once

#include <cstdint>

namespace assetgen {

inline uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline uint32_t hash3(int x, int y, int z, uint32_t seed) {
    uint32_t h = hash32(seed ^ 0x9e3779b9U);
    h = hash32(h ^ static_cast<uint32_t>(x));
    h = hash32(h ^ static_cast<uint32_t>(y) * 0x85ebca6bU);
    h = hash32(h ^ static_cast<uint32_t>(z) * 0xc2b2ae35U);
    return h;
}

// Uniform float in [0, 1) from a hash.
inline float hashToUnit(uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

class Rng {
public:
    explicit Rng(uint32_t seed) : state(hash32(seed) | 1u) {}
    uint32_t next() {
        // xorshift32
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float unit() { return hashToUnit(next()); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state;
};

} // namespace assetgen
