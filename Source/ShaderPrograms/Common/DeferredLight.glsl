// The deferred light fragment program: one light's contribution at one pixel, from the
// G-buffer, added into the image by blending. The including file declares "texSceneColor",
// "texScenePos" and "texSceneNormal" and defines the model and the light kind.
#ifndef DEFERREDLIGHT_GLSL
#define DEFERREDLIGHT_GLSL

#include "GBuffer.glsl"
#include "LightVaryings.glsl"

layout(location = LIGHT_COLOR) flat in vec3 lightColour;
layout(location = LIGHT_POSITION) flat in vec3 lightPosition;
layout(location = LIGHT_DIRECTION) flat in vec4 lightDirection;

layout(location = 0) out vec4 fragColor;

// The depth test drops the pixels a light cannot reach; it must run before this program,
// which writes no depth, and not after it.
layout(early_fragment_tests) in;

void main() {
    Surface s;
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    if (!decodeGBuffer(texelFetch(texSceneColor, pixel), texelFetch(texScenePos, pixel),
                       texelFetch(texSceneNormal, pixel), gl_FragCoord.xy,
                       vec2(textureSize(texScenePos)), gl_ProjectionMatrix, s))
        discard;
    SurfaceView v = viewSurface(s);
    // Alpha 0: the blended sum leaves the ambient pass's alpha alone.
    fragColor = vec4(lightContribution(s, v, lightColour, lightPosition, lightDirection), 0.0);
}

#endif
