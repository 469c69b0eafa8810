/*
 * Sends the outputs of a vertex program into GL buffers through the NV transform feedback
 * extension. Each enable call claims the next slot and allocates its buffer; bind then attaches
 * the claimed slots in order and starts the capture, the caller draws, and unbind ends it.
 * Attributes must be enabled before bind, and bind and unbind must come in pairs.
 */
#include "TransformFeedback.h"

#include <utility>

TransformFeedback::TransformFeedback(GLuint numVertices, GLint maxAttributes, GLenum usage)
    : attribs(new GLint[3 * maxAttributes]), buffers(new GLuint[maxAttributes]),
      numVertices(numVertices), usage(usage), numAttributes(0) {
    glGenBuffers(maxAttributes, buffers);
}

TransformFeedback::~TransformFeedback() {
    glDeleteBuffers(numAttributes, buffers);
    delete[] attribs;
    delete[] buffers;
}

// Returns the address of the slot, not the buffer's name, so swapping names through it with
// swapBuffers changes what the next bind captures into. The arrays hold maxAttributes slots, which
// limits the number of calls.
GLuint* TransformFeedback::enable(GLint attribute, GLint components) {
    const GLint n = numAttributes;
    attribs[3 * n] = attribute;
    attribs[3 * n + 1] = components;
    attribs[3 * n + 2] = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffers[n]);
    // Allocates without filling: 100 vertices of 4 components take 1600 bytes.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(numVertices) * components * sizeof(float), nullptr,
                 usage);
    numAttributes++;
    return &buffers[n];
}

void TransformFeedback::enablePositions(GLint components) {
    posBufferPtr = enable(GL_POSITION, components);
}

void TransformFeedback::enableColors(GLint components) {
    colorBufferPtr = enable(GL_PRIMARY_COLOR, components);
}

void TransformFeedback::enableTexCoords(GLint components) {
    texCoordsBufferPtr = enable(GL_TEXTURE_COORD_NV, components);
}

void TransformFeedback::bind(GLenum primitiveMode) {
    glEnable(GL_RASTERIZER_DISCARD_NV);
    for (GLint i = 0; i < numAttributes; i++)
        glBindBufferBaseNV(GL_TRANSFORM_FEEDBACK_BUFFER_NV, i, buffers[i]);
    glTransformFeedbackAttribsNV(numAttributes, attribs, GL_SEPARATE_ATTRIBS_NV);
    glBeginTransformFeedbackNV(primitiveMode);
}

// The capture buffers leave their binding points: the next passes read them as vertex arrays
// and texture buffers, and a buffer bound for capture while it is read is undefined behaviour.
void TransformFeedback::unbind() {
    glEndTransformFeedbackNV();
    glDisable(GL_RASTERIZER_DISCARD_NV);
    for (GLint i = 0; i < numAttributes; i++)
        glBindBufferBaseNV(GL_TRANSFORM_FEEDBACK_BUFFER_NV, i, 0);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
}

void TransformFeedback::swapBuffers(GLuint* a, GLuint* b) { std::swap(*a, *b); }
