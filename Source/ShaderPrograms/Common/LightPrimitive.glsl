// Shared by the deferred geometry programs: one light point in (from vp_NoTransform, so
// still in scene coordinates: position in gl_Position, direction in texture coordinate set 0,
// and gl_PrimitiveIDIn is the light's index), screen-space triangles out. The triangles lie at
// depth 0 in normalised device coordinates: the window's depth buffer only holds its cleared
// value during the light pass, so any depth in the view volume passes, and nothing is clipped
// at the near or far plane.
#ifndef LIGHTPRIMITIVE_GLSL
#define LIGHTPRIMITIVE_GLSL

#include "Lights.glsl"
#include "LightVaryings.glsl"

layout(points) in;

layout(location = LIGHT_INDEX) flat out int lightIndex;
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

// One vertex at clip position `clip` (its depth flattened to 0), carrying the light's data.
void emitLightVertex(vec4 clip, vec3 position, vec4 direction) {
    gl_Position = vec4(clip.xy, 0.0, clip.w);
    lightIndex = gl_PrimitiveIDIn;
    lightPosition = position;
    lightDirection = direction;
    EmitVertex();
}

// The rectangle [lower, upper] in normalised device coordinates as two triangles, which the
// rasteriser's fill rule makes cover each pixel exactly once.
void emitScreenRectangle(vec2 lower, vec2 upper, vec3 position, vec4 direction) {
    emitLightVertex(vec4(lower.x, lower.y, 0.0, 1.0), position, direction);
    emitLightVertex(vec4(upper.x, lower.y, 0.0, 1.0), position, direction);
    emitLightVertex(vec4(lower.x, upper.y, 0.0, 1.0), position, direction);
    emitLightVertex(vec4(upper.x, upper.y, 0.0, 1.0), position, direction);
    EndPrimitive();
}

void emitFullScreen(vec3 position, vec4 direction) {
    emitScreenRectangle(vec2(-1.0), vec2(1.0), position, direction);
}

#endif
