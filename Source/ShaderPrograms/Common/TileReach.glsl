// Whether a sphere can reach into a screen tile's depth range: shared by the deferred light
// programs, which skip the tiles out of reach, and the tiled states' light assignment, which
// lists a light for the tiles it reaches. Needs the projection and the screen's size.
#ifndef TILEREACH_GLSL
#define TILEREACH_GLSL

#include "Constants.glsl"

// The screen's size in pixels.
uniform vec2 screenSize;

// Normalised device coordinates of a tile corner.
vec2 tileCorner(ivec2 tile) {
    return vec2(tile * TILE_SIZE) / screenSize * 2.0 - 1.0;
}

// Whether the sphere of eye-space `centre` and `radius` reaches into the tile: the tile's view
// frustum between its objects' depths `range` (farthest, nearest) lies within a box, tested
// against the sphere. The box's corners are the frustum's, as eye x and y are bilinear in the
// normalised device coordinate and the depth.
bool tileReached(ivec2 tile, vec2 range, vec3 centre, float radius) {
    float farthest = max(range.x, centre.z - radius);
    float nearest = min(range.y, centre.z + radius);
    if (farthest > nearest)
        return false; // no object of the tile within the sphere's depths (or no object at all)
    mat4 p = gl_ProjectionMatrix;
    vec2 lower = tileCorner(tile), upper = tileCorner(tile + 1);
    vec3 boxLower = vec3(1e30, 1e30, farthest), boxUpper = vec3(-1e30, -1e30, nearest);
    for (int i = 0; i < 2; ++i) {
        float z = i == 0 ? farthest : nearest;
        float w = p[2][3] * z + p[3][3];
        vec2 offset = vec2(p[2][0], p[2][1]) * z + vec2(p[3][0], p[3][1]);
        vec2 scale = vec2(p[0][0], p[1][1]);
        vec2 a = (lower * w - offset) / scale, b = (upper * w - offset) / scale;
        boxLower.xy = min(boxLower.xy, min(a, b));
        boxUpper.xy = max(boxUpper.xy, max(a, b));
    }
    vec3 outside = max(max(boxLower - centre, centre - boxUpper), 0.0);
    return dot(outside, outside) <= radius * radius;
}

#endif
