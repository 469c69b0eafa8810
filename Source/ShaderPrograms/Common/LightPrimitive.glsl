// Shared by the deferred geometry programs: one light point in (from vp_NoTransform, so
// still in scene coordinates: position in gl_Position; direction, light index and instance in
// the locations of LightVaryings.glsl), screen-space primitives out. The light pass
// is depth-tested (greater or equal) against the objects' depth: each primitive lies at the
// farthest depth its light reaches, so the pixels whose surface lies beyond, the sky and the
// ground behind a light above all, are dropped before the fragment program runs. A cover of
// the whole screen lies on the far plane and drops none.
#ifndef LIGHTPRIMITIVE_GLSL
#define LIGHTPRIMITIVE_GLSL

// How this GL draws the local lights' tile rows, chosen by the program at start: LightBands.glsl
// is not a file but text that DeferShader::defineLightBands hands to the shader runtime.
#include "Constants.glsl"
#include "LightBands.glsl"
#include "Lights.glsl"
#include "LightVaryings.glsl"
#include "TileReach.glsl"

#if !defined(LIGHT_BANDS_AS_LINES) || !defined(LIGHT_BAND_VERTICES) || !defined(MAX_BANDS) || \
    !defined(MAX_BAND_VERTICES)
#error "LightBands.glsl must define LIGHT_BANDS_AS_LINES, LIGHT_BAND_VERTICES, MAX_BANDS and MAX_BAND_VERTICES"
#endif

layout(points) in;

// Separately linked stages declare the built-ins they pass.
in gl_PerVertex {
    vec4 gl_Position;
} gl_in[];
out gl_PerVertex {
    vec4 gl_Position;
};

layout(location = LIGHT_POINT_DIRECTION) in vec4 pointDirection[];
layout(location = LIGHT_POINT_INDEX) flat in ivec2 pointIndex[];

// Each screen tile's farthest and nearest object depth (fp_TileDepth), and the screen's size
// in pixels (TileReach.glsl). Programs that draw no tile rows leave them unused.
uniform sampler2DRect texTileDepth;

layout(location = LIGHT_COLOR) flat out vec3 lightColour;
layout(location = LIGHT_POSITION) flat out vec3 lightPosition;
layout(location = LIGHT_DIRECTION) flat out vec4 lightDirection;

vec3 eyeLightPosition() {
    vec4 eye = gl_ModelViewMatrix * gl_in[0].gl_Position;
    return eye.xyz / eye.w;
}

vec4 eyeLightDirection() {
    vec4 scene = pointDirection[0];
    return vec4(eyeDirection(gl_ModelViewMatrix, scene.xyz), scene.w);
}

// The depth in normalised device coordinates of eye-space depth z (in front of the eye),
// kept within the view volume.
float ndcDepth(float z) {
    mat4 p = gl_ProjectionMatrix;
    return clamp((p[2][2] * z + p[3][2]) / (p[2][3] * z + p[3][3]), -1.0, 1.0);
}

// The sphere's extent, in normalised device coordinates, along one screen axis. In the plane
// of that axis and the view direction the sphere is a circle around (u, z); its extreme
// projections are the two points where lines from the eye touch the circle. `scale`, `shear`
// and `offset` are the projection's row for that axis.
vec2 sphereExtent(float u, float z, float radius, float scale, float shear, float offset) {
    vec2 centre = vec2(u, z);
    float distance = length(centre);
    float tangent = sqrt(distance * distance - radius * radius);
    vec2 along = centre / distance;
    vec2 across = vec2(-along.y, along.x);
    float cosine = tangent / distance, sine = radius / distance;
    vec2 touch1 = tangent * (cosine * along + sine * across);
    vec2 touch2 = tangent * (cosine * along - sine * across);
    mat4 p = gl_ProjectionMatrix;
    float ndc1 = (scale * touch1.x + shear * touch1.y + offset) / (p[2][3] * touch1.y + p[3][3]);
    float ndc2 = (scale * touch2.x + shear * touch2.y + offset) / (p[2][3] * touch2.y + p[3][3]);
    return vec2(min(ndc1, ndc2), max(ndc1, ndc2));
}

// The square pyramid around a spot light's cone: apex at the light, the base square at
// SPOT_RANGE along the direction holding the cone's circle there, with a little room for
// rounding. `corners` are the base's, in order around it.
void spotPyramid(vec3 apex, vec4 direction, out vec3 corners[4]) {
    vec3 axis = direction.xyz;
    // Two directions across the axis.
    vec3 helper = abs(axis.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 side = normalize(cross(axis, helper));
    vec3 up = cross(side, axis);
    float halfWidth = SPOT_RANGE * tan(spotHalfAngle(direction.w)) * 1.01;
    vec3 baseCentre = apex + axis * SPOT_RANGE;
    corners = vec3[](baseCentre + halfWidth * (side + up), baseCentre + halfWidth * (-side + up),
                     baseCentre + halfWidth * (-side - up), baseCentre + halfWidth * (side - up));
}

// One vertex at clip position `clip`, carrying the light's data.
void emitLightVertex(vec4 clip, vec3 position, vec4 direction) {
    gl_Position = clip;
    // From the light's own index: the primitive counter need not restart with each instance.
    lightColour = lightColor(pointIndex[0].x);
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

// A wide line is clipped by its centre line, so the light pass grows the viewport to whole
// tiles: the partial row at the screen's top edge keeps its centre inside, and the pixels
// beyond the framebuffer are not drawn. The bands are placed in that viewport.
vec2 bandViewport() {
    return vec2(textureSize(texTileDepth) * TILE_SIZE);
}

// Tile row y from pixel column `left` to `right`, at `depth`: a horizontal line one tile wide
// through the row's centre, which covers exactly the pixels of its band, where the two
// triangles of a rectangle would each shade every 4 x 4 block their shared diagonal crosses on
// a rasteriser that shades whole blocks. A GL whose lines are narrower than a tile gets the
// rectangle instead; both light the same pixels.
void emitBand(float left, float right, int y, float depth, vec3 position, vec4 direction) {
    vec2 toNdc = 2.0 / bandViewport();
#if LIGHT_BANDS_AS_LINES
    float centre = (float(y) + 0.5) * float(TILE_SIZE);
    emitLightVertex(vec4(vec2(left, centre) * toNdc - 1.0, depth, 1.0), position, direction);
    emitLightVertex(vec4(vec2(right, centre) * toNdc - 1.0, depth, 1.0), position, direction);
    EndPrimitive();
#else
    vec2 lower = vec2(left, float(y * TILE_SIZE)), upper = vec2(right, float((y + 1) * TILE_SIZE));
    emitScreenRectangle(lower * toNdc - 1.0, upper * toNdc - 1.0, depth, position, direction);
#endif
}

// The rectangle [lower, upper] (normalised device coordinates) at `depth`, less the tiles the
// sphere (eye-space `position`, `radius`) cannot reach, as one band per tile row, from the
// first to the last tile reached in its row; instance i of the light draws rows i * MAX_BANDS
// on, so that no run emits more than the GL allows. Bands cover whole rows: the pixels of the
// first and last row outside the rectangle are out of reach.
void emitReachedTileRows(vec2 lower, vec2 upper, float depth, vec3 position, float radius,
                         vec4 direction) {
    ivec2 tiles = textureSize(texTileDepth);
    vec2 lowerPixel = (lower * 0.5 + 0.5) * screenSize;
    vec2 upperPixel = (upper * 0.5 + 0.5) * screenSize;
    ivec2 first = clamp(ivec2(floor(lowerPixel / float(TILE_SIZE))), ivec2(0), tiles - 1);
    ivec2 last = clamp(ivec2(ceil(upperPixel / float(TILE_SIZE))) - 1, ivec2(0), tiles - 1);
    int bottom = first.y + pointIndex[0].y * MAX_BANDS;
    int top = min(bottom + MAX_BANDS - 1, last.y);
    for (int y = bottom; y <= top; ++y) {
        int from = last.x + 1, to = first.x - 1;
        for (int x = first.x; x <= last.x; ++x)
            if (tileReached(ivec2(x, y), texelFetch(texTileDepth, ivec2(x, y)).xy, position,
                            radius)) {
                from = min(from, x);
                to = max(to, x);
            }
        if (from <= to)
            emitBand(max(lowerPixel.x, float(from * TILE_SIZE)),
                     min(upperPixel.x, float((to + 1) * TILE_SIZE)), y, depth, position,
                     direction);
    }
}

#endif
