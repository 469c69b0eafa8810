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

layout(points) in;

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

#endif
