/*
 * Keeps one indexed rectangle, built on the first getInstance, and draws it under the caller's GL
 * state or through a given pair of Cg programs.
 */
#include "FullScreenQuad.h"

#include "ShaderProgFactory.h"

FullScreenQuad* FullScreenQuad::singleton = nullptr;

// The first call creates GL buffers, so it needs a current GL context.
FullScreenQuad* FullScreenQuad::getInstance() {
    if (!singleton)
        singleton = new FullScreenQuad();
    return singleton;
}

FullScreenQuad::FullScreenQuad() {
    static const float positions[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    static const float texCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Two counter-clockwise triangles that share the diagonal from corner 0 to corner 2.
    static const GLuint indices[] = {0, 1, 2, 0, 2, 3};
    geometry = new Geometry(4, 6);
    geometry->setPositions(TwoComponents, positions, GL_STATIC_DRAW);
    geometry->setTexCoords(TwoComponents, texCoords, GL_STATIC_DRAW);
    geometry->setIndices(GL_TRIANGLES, indices, GL_STATIC_DRAW);
}

void FullScreenQuad::draw() { geometry->draw(); }

// Both programs stay bound afterwards; only their profiles are switched off.
void FullScreenQuad::draw(CGprogram vertexProgram, CGprogram fragmentProgram) {
    cgGLBindProgram(vertexProgram);
    cgGLBindProgram(fragmentProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    geometry->draw();
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
}
