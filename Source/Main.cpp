#include "Demonstration.h"
#include "UserInterface.h"
#include "Window.h"
#include "glext/TransformFeedbackNV.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>

Demonstration* demonstration = nullptr;
UserInterface* userInterface = nullptr;

#ifndef NDEBUG
// Debug builds report every GL error as it happens, with the driver's explanation.
static void GLAPIENTRY reportGlError(GLenum, GLenum type, GLuint, GLenum, GLsizei,
                                     const GLchar* message, const void*) {
    if (type == GL_DEBUG_TYPE_ERROR)
        fprintf(stderr, "GL error: %s\n", message);
}
#endif

// One frame, drawn back to back through the display and idle callbacks.
void draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    demonstration->draw();
    demonstration->timeStep();
    userInterface->drawInfo();
    glutSwapBuffers();
}

// The driver compiles each combination of programs and GL state again at its first draw,
// which would stall the first frame of every state. Draw one frame of every state before the
// first real one, clipped to a single pixel, so that nothing is compiled once the scene runs.
// The timer has not started counting frames, so the lights do not move.
static void compileEveryStateOnce() {
    LightTornados* lights = LightTornados::getPointer();
    ShadingState* current = lights->shadingState;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    for (ShadingState* state : lights->shadingStateFactory->states) {
        lights->shadingState = state;
        demonstration->draw();
    }
    cgGLBindProgram(userInterface->noTransformProgram);
    cgGLEnableProfile(vertexProfile);
    drawBitmapString(0, 0, "Loading...");
    cgGLDisableProfile(vertexProfile);
    glFinish();
    glDisable(GL_SCISSOR_TEST);
    lights->shadingState = current;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int main(int argc, char** argv) {
    printf("Loading...\n");
    fflush(stdout);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
#ifndef NDEBUG
    glutInitContextFlags(GLUT_DEBUG);
#endif
    Window::getInstance()->setFullScreen();
    if (glewInit() != GLEW_OK) {
        fprintf(stderr, "Failed to init GLEW. Exiting.\n");
        return -1;
    }
    // This GL has core transform feedback only; the light animation speaks the NV interface.
    installTransformFeedbackNV();
#ifndef NDEBUG
    if (GLEW_KHR_debug) {
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(reportGlError, nullptr);
    }
#endif
    glutDisplayFunc(draw);
    glutIdleFunc(draw);

    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);

    demonstration = new Demonstration();
    userInterface = new UserInterface(demonstration);
    compileEveryStateOnce();

    glutMainLoop();
    return 0;
}
