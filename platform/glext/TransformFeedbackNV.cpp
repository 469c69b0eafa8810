// NV transform feedback emulated over core transform feedback and the shader runtime stand-in.
//
// The NV calls name what to capture by fixed-function attribute and may begin a capture before
// the capturing program is bound. Core transform feedback captures what the vertex program was
// linked to capture and must begin with that program in the pipeline. So the attribute list is
// kept as GLSL varyings, begin only marks the capture pending, and the real capture starts when
// the vertex stage becomes active (bind or enable), with a capture variant of the program.
#include <GL/glew.h>

#include "glext/TransformFeedbackNV.h"

#include "cg/CaptureHooks.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Capture {
    std::vector<std::string> varyings;
    GLenum bufferMode = GL_SEPARATE_ATTRIBS;
    bool attribsValid = false;
    bool pending = false;
    bool running = false;
    GLenum primitiveMode = GL_POINTS;
};

Capture capture;

// The GLSL built-in that carries a fixed-function attribute, with its component count; empty
// when there is none. Core capture takes whole variables, so the count must match.
std::string varyingFor(GLint attribute, GLint index, GLint& components) {
    const std::string k = std::to_string(index);
    components = 4;
    switch (attribute) {
    case GL_POSITION:
        return "gl_Position";
    case GL_PRIMARY_COLOR:
    case GL_PRIMARY_COLOR_NV:
        return "gl_FrontColor";
    case GL_SECONDARY_COLOR_NV:
        return "gl_FrontSecondaryColor";
    case GL_BACK_PRIMARY_COLOR_NV:
        return "gl_BackColor";
    case GL_BACK_SECONDARY_COLOR_NV:
        return "gl_BackSecondaryColor";
    case GL_TEXTURE_COORD_NV:
        return "gl_TexCoord[" + k + "]";
    case GL_FOG_COORDINATE:
        components = 1;
        return "gl_FogFragCoord";
    case GL_POINT_SIZE:
        components = 1;
        return "gl_PointSize";
    case GL_CLIP_DISTANCE_NV:
        components = 1;
        return "gl_ClipDistance[" + k + "]";
    }
    return {};
}

void startCapture() {
    capture.pending = false;
    if (!capture.attribsValid || !cgstandin::beginCapture(capture.varyings, capture.bufferMode))
        return;
    glBeginTransformFeedback(capture.primitiveMode);
    capture.running = true;
}

void onVertexStageActive() {
    if (capture.pending)
        startCapture();
}

void GLAPIENTRY transformFeedbackAttribs(GLuint count, const GLint* attribs, GLenum bufferMode) {
    if (capture.running || capture.pending)
        return;
    capture.varyings.clear();
    capture.bufferMode = bufferMode;
    capture.attribsValid = true;
    for (GLuint i = 0; i < count; ++i) {
        const GLint* triple = attribs + 3 * i;
        GLint components = 0;
        const std::string varying = varyingFor(triple[0], triple[2], components);
        if (varying.empty() || components != triple[1]) {
            std::fprintf(stderr,
                         "glTransformFeedbackAttribsNV: attribute 0x%X with %d components and "
                         "index %d cannot be captured here\n",
                         static_cast<unsigned>(triple[0]), triple[1], triple[2]);
            capture.attribsValid = false;
            return;
        }
        capture.varyings.push_back(varying);
    }
}

void GLAPIENTRY bindBufferBase(GLenum target, GLuint index, GLuint buffer) {
    // The binding points are the core ones, with the same enumerant values.
    glBindBufferBase(target, index, buffer);
}

void GLAPIENTRY beginTransformFeedback(GLenum primitiveMode) {
    if (capture.pending || capture.running)
        return;
    capture.primitiveMode = primitiveMode;
    capture.pending = true;
    if (cgstandin::vertexStageActive())
        startCapture();
}

void GLAPIENTRY endTransformFeedback() {
    capture.pending = false;
    if (!capture.running)
        return;
    glEndTransformFeedback();
    capture.running = false;
    cgstandin::endCapture();
}

} // namespace

bool installTransformFeedbackNV() {
    if (!glBeginTransformFeedback || !glEndTransformFeedback || !glBindBufferBase ||
        !glTransformFeedbackVaryings || !glUseProgramStages)
        return false;
    // Installed even where the GL offers the extension: its attribute list does not apply to
    // GLSL programs, and every program of the runtime stand-in is one.
    __glewTransformFeedbackAttribsNV = transformFeedbackAttribs;
    __glewBindBufferBaseNV = bindBufferBase;
    __glewBeginTransformFeedbackNV = beginTransformFeedback;
    __glewEndTransformFeedbackNV = endTransformFeedback;
    cgstandin::setVertexStageListener(onVertexStageActive);
    return true;
}
