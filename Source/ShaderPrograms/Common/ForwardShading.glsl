// The forward (traditional) lighting fragment program: every light in use, in one pass. The
// including file declares the parameters ("material", "numLights", "tboLightPos",
// "tboLightColor", for spot lights "tboSpotDir", and "texColor") and defines the model and the
// light kind. The loop runs for every pixel and every light, so all that depends on the light
// alone (its eye-space place, its colour) comes ready from vp_LightsObjToEye, one texel a light
// (two a spot light), and all that depends on the pixel alone is worked out before the loop.
// With TILED_LIGHT_LISTS defined (the tiled states), the loop runs over the lights listed for
// the pixel's screen tile instead of all of them.
#ifndef FORWARDSHADING_GLSL
#define FORWARDSHADING_GLSL

#include "../Surface.glsl"
#include "Illumination.glsl"
#if defined(TILED_LIGHT_LISTS)
#include "TileLists.glsl"
#endif

layout(location = SURFACE_POSITION) in vec3 eyePosition;
layout(location = SURFACE_NORMAL) in vec3 eyeNormal;
layout(location = SURFACE_TEXCOORD) in vec2 texCoord;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 texel = texture(texColor, texCoord);
    Surface s = Surface(eyePosition, surfaceNormal(eyeNormal), texel.rgb, material);
#if defined(MODEL_GOOCH)
    vec3 light = goochAmbientTerm(s.albedo, s.material.x);
#else
    vec3 light = ambientTerm(s.albedo, s.material.x);
#endif
    SurfaceView view = viewSurface(s);
#if defined(TILED_LIGHT_LISTS)
    ivec2 tile = ivec2(gl_FragCoord.xy) / TILE_SIZE;
    int count = min(int(imageLoad(tileLightCounts, tile).x), MAX_LIGHTS);
    for (int listed = 0; listed < count; ++listed) {
        int i = int(imageLoad(tileLightLists, tileListTexel(tile, listed)).x);
#else
    for (int i = 0; i < numLights; ++i) {
#endif
#if defined(LIGHT_SPOT)
        // Captured interleaved, one buffer behind both: light i's position, then its direction.
        vec3 position = texelFetch(tboLightPos, 2 * i).xyz;
        vec4 direction = texelFetch(tboSpotDir, 2 * i + 1);
#else
        vec3 position = texelFetch(tboLightPos, i).xyz;
        vec4 direction = vec4(0.0);
#endif
        light += lightContribution(s, view, texelFetch(tboLightColor, i).rgb, position, direction);
    }
#if defined(MODEL_GOOCH)
    light = goochFinalMapping(light);
#endif
    // The texture's alpha is what the alpha test compares.
    fragColor = vec4(light, texel.a);
}

#endif
