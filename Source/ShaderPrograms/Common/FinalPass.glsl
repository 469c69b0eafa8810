// Shared by the last pass of the deferred states, which writes the lit scene and the objects'
// depth to the window, pixel for pixel: the ambient term of the G-buffer's colour plus the
// lights summed in the lighting buffer. The sum is the one an ambient pass into the buffer,
// the lights added after it, would leave there, for one full-screen pass fewer. The window
// gets the depth so that the light sprites drawn next hide behind objects as they do in a
// forward frame; written by the pass rather than blitted, it reaches any depth format the
// window has.
#ifndef FINALPASS_GLSL
#define FINALPASS_GLSL

uniform sampler2DRect tex;           // the lighting buffer
uniform sampler2DRect texSceneDepth; // the G-buffer's depth
uniform sampler2DRect texSceneColor; // the G-buffer's colour, for the ambient term
// 1 when lights were summed in the lighting buffer this frame; without lights it is neither
// cleared nor read.
uniform float lightsDrawn;

layout(location = 0) out vec4 fragColor;

// The G-buffer's colour texel: rgb colour, a 1 - ambient reflectance.
vec4 sceneColour() {
    return texelFetch(texSceneColor, ivec2(gl_FragCoord.xy));
}

// The light summed at this pixel.
vec3 summedLight() {
    return lightsDrawn > 0.0 ? texelFetch(tex, ivec2(gl_FragCoord.xy)).rgb : vec3(0.0);
}

void writeSceneDepth() {
    gl_FragDepth = texelFetch(texSceneDepth, ivec2(gl_FragCoord.xy)).r;
}

#endif
