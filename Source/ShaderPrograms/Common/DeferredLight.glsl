// The deferred light fragment program: one light's contribution at one pixel, from the
// G-buffer, added into the image by blending. The including file declares "texSceneColor",
// "texScenePos" and "texSceneNormal" and defines the model and the light kind.
#ifndef DEFERREDLIGHT_GLSL
#define DEFERREDLIGHT_GLSL

#include "GBuffer.glsl"
#include "LightVaryings.glsl"

layout(location = LIGHT_INDEX) flat in int lightIndex;
layout(location = LIGHT_POSITION) flat in vec3 lightPosition;
layout(location = LIGHT_DIRECTION) flat in vec4 lightDirection;

layout(location = 0) out vec4 fragColor;

void main() {
    // The position first: most pixels of a light's primitive lie beyond its reach, and
    // leaving them early spares the two other texture reads.
    vec4 position = texture(texScenePos, gl_FragCoord.xy);
    vec3 eyePosition = decodePosition(position, gl_FragCoord.xy, vec2(textureSize(texScenePos)),
                                      gl_ProjectionMatrix);
    if (!lightMayReach(eyePosition, lightPosition))
        discard;
    Surface s;
    if (!decodeSurface(eyePosition, texture(texSceneColor, gl_FragCoord.xy), position,
                       texture(texSceneNormal, gl_FragCoord.xy), s))
        discard;
    // Alpha 0: the blended sum leaves the ambient pass's alpha alone.
    fragColor = vec4(lightContribution(s, lightIndex, lightPosition, lightDirection), 0.0);
}

#endif
