#pragma once

#include <GL/glew.h>

// Captures the per-vertex outputs of a vertex program into buffers instead of rasterising
// them, one buffer per captured attribute (or all interleaved in the first), so per-light work
// stays on the graphics card.
class TransformFeedback {
public:
    GLuint* posBufferPtr;       // the entry of `buffers` receiving positions
    GLuint* colorBufferPtr;     // ... primary colours
    GLuint* texCoordsBufferPtr; // ... texture coordinate set 0
    GLint* attribs;             // (attribute, components, index) per enabled attribute
    GLuint* buffers;            // capture buffers; entry i is bound to binding point i
    GLuint numVertices;
    GLenum usage;
    GLint numAttributes;
    GLenum bufferMode;      // GL_SEPARATE_ATTRIBS_NV, or GL_INTERLEAVED_ATTRIBS_NV
    GLint vertexComponents; // floats a vertex takes in an interleaved buffer

    TransformFeedback(GLuint numVertices, GLint maxAttributes, GLenum usage);
    ~TransformFeedback();

    // Every attribute enabled after this goes into the first buffer, a vertex's attributes one
    // after another in the order they were enabled, at binding point 0.
    void interleave();

    // The order of the enable calls fixes each attribute's binding point.
    void enablePositions(GLint components);
    void enableColors(GLint components);
    void enableTexCoords(GLint components);

    void bind(GLenum primitiveMode);
    void unbind();

    // Exchanges two buffer names in place: the ping-pong of captured and drawn buffers.
    static void swapBuffers(GLuint* a, GLuint* b);

private:
    TransformFeedback(const TransformFeedback&) = delete;
    TransformFeedback& operator=(const TransformFeedback&) = delete;

    GLuint* enable(GLint attribute, GLint components);
    GLint bindingPoints() const;
};
