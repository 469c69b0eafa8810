/*
 * Captures the output of vertex programs into buffer objects, so that later draws can read it
 * without a trip through the CPU. Each enable call records one attribute and allocates its
 * storage; a draw placed between bind and unbind then fills the buffers. The buffer pointers
 * handed out point into the object's own array, so they last only as long as it does.
 */
#include "TransformFeedback.h"

#include <utility>

TransformFeedback::TransformFeedback(GLuint numVertices, GLint maxAttributes, GLenum usage)
    : attribs(new GLint[3 * maxAttributes]), buffers(new GLuint[maxAttributes]),
      numVertices(numVertices), usage(usage), numAttributes(0), bufferMode(GL_SEPARATE_ATTRIBS_NV),
      vertexComponents(0) {
    glGenBuffers(maxAttributes, buffers);
}

TransformFeedback::~TransformFeedback() {
    glDeleteBuffers(numAttributes, buffers);
    delete[] attribs;
    delete[] buffers;
}

// Call it before enabling attributes, since the mode decides which buffer each one gets and how
// large that is.
void TransformFeedback::interleave() { bufferMode = GL_INTERLEAVED_ATTRIBS_NV; }

GLuint* TransformFeedback::enable(GLint attribute, GLint components) {
    const GLint n = numAttributes;
    attribs[3 * n] = attribute;
    attribs[3 * n + 1] = components;
    // The triple's last entry is the attribute's index: for texture coordinates, set 0.
    attribs[3 * n + 2] = 0;
    numAttributes++;
    // Interleaved, the first buffer grows by the new attribute's share of every vertex.
    const bool interleaved = bufferMode == GL_INTERLEAVED_ATTRIBS_NV;
    GLuint* buffer = interleaved ? &buffers[0] : &buffers[n];
    vertexComponents = interleaved ? vertexComponents + components : components;
    glBindBuffer(GL_ARRAY_BUFFER, *buffer);
    // Reallocating drops the old contents. Two interleaved attributes of 4 components give 4, then
    // 8 floats a vertex, 32 bytes in all.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(numVertices) * vertexComponents * sizeof(float),
                 nullptr, usage);
    return buffer;
}

GLint TransformFeedback::bindingPoints() const {
    return bufferMode == GL_INTERLEAVED_ATTRIBS_NV ? 1 : numAttributes;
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
    for (GLint i = 0; i < bindingPoints(); i++)
        glBindBufferBaseNV(GL_TRANSFORM_FEEDBACK_BUFFER_NV, i, buffers[i]);
    glTransformFeedbackAttribsNV(numAttributes, attribs, bufferMode);
    // Buffers and attributes must be set before this, as the GL refuses to change them during a
    // capture.
    glBeginTransformFeedbackNV(primitiveMode);
}

// The capture buffers leave their binding points: the next passes read them as vertex arrays
// and texture buffers, and a buffer bound for capture while it is read is undefined behaviour.
void TransformFeedback::unbind() {
    glEndTransformFeedbackNV();
    glDisable(GL_RASTERIZER_DISCARD_NV);
    for (GLint i = 0; i < bindingPoints(); i++)
        glBindBufferBaseNV(GL_TRANSFORM_FEEDBACK_BUFFER_NV, i, 0);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
}

// Only the names change places, no data is copied; given pointers from enable, the next bind
// captures into the exchanged buffers.
void TransformFeedback::swapBuffers(GLuint* a, GLuint* b) { std::swap(*a, *b); }
