// Shared by every program that places, colours or bounds a light: the vertex program that
// brings lights into eye space, the deferred geometry programs and all lighting fragment
// programs. Forward and deferred shading must agree, so each light quantity is defined here once.
#ifndef LIGHTS_GLSL
#define LIGHTS_GLSL

#include "Constants.glsl"

// Reach of a point light with local influence, in scene units: its light is exactly zero at
// this distance (the scene is about 460 units across, a tornado TORNADO_RADIUS wide).
const float LOCAL_RADIUS = 15.0;

// Distance at which a light with global influence has fallen to half its strength; it never
// reaches zero.
const float GLOBAL_HALF_DISTANCE = 22.0;

// Spot lights: the light is zero beyond SPOT_RANGE from the light and outside the cone. The
// cone's half-angle in radians is SPOT_HALF_ANGLE widened by SPOT_WIDENING times the light's
// own fourth direction value (0 to MAX_LIGHT_VARIETY), so every spot lights a patch of its
// own size.
const float SPOT_RANGE = 30.0;
const float SPOT_HALF_ANGLE = 0.42;
const float SPOT_WIDENING = 10.0;

// Strength of one light of each kind. Up to MAX_LIGHTS lights overlap, a fifth of them per
// tornado, and the window holds 8 bits per channel: the global lights reach everything, so
// each of them is weaker.
const float LOCAL_INTENSITY = 1.6;
const float GLOBAL_INTENSITY = 0.06;
const float SPOT_INTENSITY = 1.6;

float spotHalfAngle(float fourthValue) {
    return SPOT_HALF_ANGLE + SPOT_WIDENING * clamp(fourthValue, 0.0, MAX_LIGHT_VARIETY);
}

// The light's colour from its index alone: a golden-ratio walk around the hue circle keeps
// neighbouring lights apart and never repeats, so a viewer can follow one light.
vec3 lightColor(int index) {
    float hue = fract(0.08 + 0.6180339887 * float(index));
    vec3 rgb = clamp(abs(mod(hue * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return mix(vec3(1.0), rgb, 0.85); // saturation 0.85: coloured, not garish
}

// A light direction in eye space: the camera's rotation applied to the scene direction.
vec3 eyeDirection(mat4 modelView, vec3 sceneDirection) {
    return normalize(mat3(modelView) * sceneDirection);
}

#endif
