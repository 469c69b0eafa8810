// Shared by the deferred geometry programs: one light point in (from vp_NoTransform, so
// still in scene coordinates: position in gl_Position, direction in texture coordinate set 0,
// and gl_PrimitiveIDIn is the light's index), screen-space triangles out. The light pass is
// depth-tested (greater or equal) against the objects' depth: each triangle lies at the
// farthest depth its light reaches, so the pixels whose surface lies beyond, the sky and the
// ground behind a light above all, are dropped before the fragment program runs. A cover of
// the whole screen lies on the far plane and drops none.
#ifndef LIGHTPRIMITIVE_GLSL
#define LIGHTPRIMITIVE_GLSL

#include "Lights.glsl"
#include "LightVaryings.glsl"
#include "TileDepth.glsl"

layout(points) in;

// Each screen tile's farthest and nearest object depth (fp_TileDepth), and the screen's size
// in pixels. Programs that cover the whole screen leave them unused.
uniform sampler2DRect texTileDepth;
uniform vec2 screenSize;

// A rectangle is emitted as at most this many strips of tile rows.
#define MAX_STRIPS 12

layout(location = LIGHT_COLOR) flat out vec3 lightColour;
layout(location = LIGHT_POSITION) flat out vec3 lightPosition;
layout(location = LIGHT_DIRECTION) flat out vec4 lightDirection;

vec3 eyeLightPosition() {
    vec4 eye = gl_ModelViewMatrix * gl_in[0].gl_Position;
    return eye.xyz / eye.w;
}

vec4 eyeLightDirection() {
    vec4 scene = gl_in[0].gl_TexCoord[0];
    return vec4(eyeDirection(gl_ModelViewMatrix, scene.xyz), scene.w);
}

// The depth in normalised device coordinates of eye-space depth z (in front of the eye),
// kept within the view volume.
float ndcDepth(float z) {
    mat4 p = gl_ProjectionMatrix;
    return clamp((p[2][2] * z + p[3][2]) / (p[2][3] * z + p[3][3]), -1.0, 1.0);
}

// One vertex at clip position `clip`, carrying the light's data.
void emitLightVertex(vec4 clip, vec3 position, vec4 direction) {
    gl_Position = clip;
    lightColour = lightColor(gl_PrimitiveIDIn);
    lightPosition = position;
    lightDirection = direction;
    EmitVertex();
}

// The rectangle [lower, upper] in normalised device coordinates at depth `depth` (also
// normalised) as two triangles, which the rasteriser's fill rule makes cover each pixel
// exactly once.
void emitScreenRectangle(vec2 lower, vec2 upper, float depth, vec3 position, vec4 direction) {
    emitLightVertex(vec4(lower.x, lower.y, depth, 1.0), position, direction);
    emitLightVertex(vec4(upper.x, lower.y, depth, 1.0), position, direction);
    emitLightVertex(vec4(lower.x, upper.y, depth, 1.0), position, direction);
    emitLightVertex(vec4(upper.x, upper.y, depth, 1.0), position, direction);
    EndPrimitive();
}

void emitFullScreen(vec3 position, vec4 direction) {
    emitScreenRectangle(vec2(-1.0), vec2(1.0), 1.0, position, direction);
}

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

// The rectangle [lower, upper] at `depth` as emitScreenRectangle draws it, less the tiles the
// sphere (eye-space `position`, `radius`) cannot reach: strips of whole tile rows, each from the
// first to the last tile reached in it, so that no pixel a light reaches is lost and each is
// covered once.
void emitReachedTiles(vec2 lower, vec2 upper, float depth, vec3 position, float radius,
                      vec4 direction) {
    ivec2 tiles = textureSize(texTileDepth);
    ivec2 first = ivec2(floor((lower * 0.5 + 0.5) * screenSize / float(TILE_SIZE)));
    ivec2 last = ivec2(ceil((upper * 0.5 + 0.5) * screenSize / float(TILE_SIZE))) - 1;
    first = clamp(first, ivec2(0), tiles - 1);
    last = clamp(last, ivec2(0), tiles - 1);
    int rowsPerStrip = (last.y - first.y + MAX_STRIPS) / MAX_STRIPS;
    for (int bottom = first.y; bottom <= last.y; bottom += rowsPerStrip) {
        int top = min(bottom + rowsPerStrip - 1, last.y);
        int from = last.x + 1, to = first.x - 1;
        for (int y = bottom; y <= top; ++y)
            for (int x = first.x; x <= last.x; ++x)
                if ((x < from || x > to) &&
                    tileReached(ivec2(x, y), texelFetch(texTileDepth, ivec2(x, y)).xy, position,
                                radius)) {
                    from = min(from, x);
                    to = max(to, x);
                }
        if (from <= to)
            emitScreenRectangle(max(lower, tileCorner(ivec2(from, bottom))),
                                min(upper, tileCorner(ivec2(to + 1, top + 1))), depth, position,
                                direction);
    }
}

#endif
