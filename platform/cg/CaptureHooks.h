// What the transform feedback emulation (platform/glext) needs from the shader runtime
// stand-in. Core transform feedback captures what the vertex program was linked to capture,
// must begin with that program already in the pipeline, and forbids changing the pipeline
// while it runs; these hooks let the emulation meet all three.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

namespace cgstandin {

// Called after cgGLBindProgram or cgGLEnableProfile leaves the vertex stage on with a program.
using VertexStageListener = void (*)();
void setVertexStageListener(VertexStageListener listener);

// Whether the vertex stage is on with a loaded program bound.
bool vertexStageActive();

// Puts the capture variant of the current vertex program for `varyings` into the pipeline and
// binds the pipeline, ready for glBeginTransformFeedback. The variant is linked on first use
// (cached per program, varyings and mode) with the parameter values set so far; later parameter
// settings reach it too. From here until endCapture, binds and profile switches are recorded
// but reach the pipeline only at endCapture. False (the error went through the runtime's error
// callback) when the variant cannot be linked, e.g. the program does not write a varying.
bool beginCapture(const std::vector<std::string>& varyings, GLenum bufferMode);

// Called after glEndTransformFeedback: gives the pipeline the programs and stages as they are now.
void endCapture();

} // namespace cgstandin
