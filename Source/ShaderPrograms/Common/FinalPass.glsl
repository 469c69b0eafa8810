// Shared by the last passes of the deferred states, which write the lit scene and the objects'
// depth to the window, pixel for pixel: the lighting buffer's sum (its ambient pass, then the
// lights) after a frame with lights, the ambient term of the G-buffer's colour after a frame
// without, which leaves the lighting buffer alone. The window gets the depth so that the light
// sprites drawn next hide behind objects as they do in a forward frame; written by the pass
// rather than blitted, it reaches any depth format the window has.
#ifndef FINALPASS_GLSL
#define FINALPASS_GLSL

uniform sampler2DRect texSceneDepth; // the G-buffer's depth

layout(location = 0) out vec4 fragColor;

void writeSceneDepth() {
    gl_FragDepth = texelFetch(texSceneDepth, ivec2(gl_FragCoord.xy)).r;
}

#endif
