// Shared by the last pass of the deferred states, which writes the lit scene and the objects'
// depth to the window, pixel for pixel. With lights, the lit scene is the lighting buffer's sum
// (the ambient pass, then the lights); a frame without lights leaves the buffer alone, and the
// ambient term comes from the G-buffer's colour here instead, for two full-screen passes fewer.
// The window gets the depth so that the light sprites drawn next hide behind objects as they
// do in a forward frame; written by the pass rather than blitted, it reaches any depth format
// the window has.
#ifndef FINALPASS_GLSL
#define FINALPASS_GLSL

uniform sampler2DRect tex;           // the lighting buffer
uniform sampler2DRect texSceneDepth; // the G-buffer's depth
uniform sampler2DRect texSceneColor; // the G-buffer's colour, for the ambient term
// 1 when the lighting buffer was filled this frame, 0 when no light was drawn.
uniform float lightsDrawn;

layout(location = 0) out vec4 fragColor;

// The light summed in the lighting buffer at this pixel.
vec3 summedLight() {
    return texelFetch(tex, ivec2(gl_FragCoord.xy)).rgb;
}

// The G-buffer's colour texel: rgb colour, a 1 - ambient reflectance.
vec4 sceneColour() {
    return texelFetch(texSceneColor, ivec2(gl_FragCoord.xy));
}

void writeSceneDepth() {
    gl_FragDepth = texelFetch(texSceneDepth, ivec2(gl_FragCoord.xy)).r;
}

#endif
