// Shared by the last pass of the deferred states, which writes the summed light of the
// lighting buffer and the objects' depth to the window, pixel for pixel. The window gets the
// depth so that the light sprites drawn next hide behind objects as they do in a forward
// frame; written by the pass rather than blitted, it reaches any depth format the window has.
#ifndef FINALPASS_GLSL
#define FINALPASS_GLSL

uniform sampler2DRect tex;           // the lighting buffer
uniform sampler2DRect texSceneDepth; // the G-buffer's depth

layout(location = 0) out vec4 fragColor;

// The light summed at this pixel.
vec3 summedLight() {
    return texelFetch(tex, ivec2(gl_FragCoord.xy)).rgb;
}

void writeSceneDepth() {
    gl_FragDepth = texelFetch(texSceneDepth, ivec2(gl_FragCoord.xy)).r;
}

#endif
