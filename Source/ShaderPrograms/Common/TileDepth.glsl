// The depth range of each screen tile, one fragment per tile: the nearest and the farthest
// eye-space depth of the objects in its TILE_SIZE x TILE_SIZE pixels. A tile without objects
// gets (1, 1): no depth in front of the eye lies within it. The including file says where a
// pixel's depth comes from: `pixelEyeDepth(pixel)`, negative where an object covers the pixel,
// not negative where none does, and `sceneSize()`, the pixels of the scene.
#ifndef TILEDEPTH_GLSL
#define TILEDEPTH_GLSL

#include "Constants.glsl"

layout(location = 0) out vec4 fragColor;

void main() {
    ivec2 first = ivec2(gl_FragCoord.xy) * TILE_SIZE;
    ivec2 last = min(first + TILE_SIZE, sceneSize()) - 1;
    float nearest = -1e30, farthest = 1e30;
    for (int y = first.y; y <= last.y; ++y)
        for (int x = first.x; x <= last.x; ++x) {
            float z = pixelEyeDepth(ivec2(x, y));
            if (z < 0.0) {
                nearest = max(nearest, z);
                farthest = min(farthest, z);
            }
        }
    fragColor = farthest > 0.0 ? vec4(1.0, 1.0, 0.0, 0.0) : vec4(farthest, nearest, 0.0, 0.0);
}

#endif
