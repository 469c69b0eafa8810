#include "Demonstration.h"
#include "SwapControl.h"
#include "UserInterface.h"
#include "Window.h"
#include "glext/TransformFeedbackNV.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <utility>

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

// The first feature this GL lacks of those the system calls directly, or null. (Geometry
// programs and separable programs are the shader runtime's to check: it reports a profile it
// cannot offer as "Invalid profile type".)
static const char* missingGlFeature(bool transformFeedback) {
    const std::pair<const char*, bool> features[] = {
        {"GL_ARB_vertex_buffer_object", GLEW_VERSION_1_5 || GLEW_ARB_vertex_buffer_object},
        {"GL_ARB_draw_buffers", GLEW_VERSION_2_0 || GLEW_ARB_draw_buffers},
        {"GL_ARB_point_sprite", GLEW_VERSION_2_0 || GLEW_ARB_point_sprite},
        {"GL_ARB_texture_float", GLEW_VERSION_3_0 || GLEW_ARB_texture_float},
        {"GL_ARB_texture_rectangle", GLEW_VERSION_3_1 || GLEW_ARB_texture_rectangle},
        {"GL_EXT_framebuffer_object", GLEW_EXT_framebuffer_object},
        {"GL_EXT_texture_buffer_object", GLEW_EXT_texture_buffer_object},
        {"transform feedback", transformFeedback},
        {"instanced drawing", GLEW_VERSION_3_1 || GLEW_ARB_draw_instanced},
    };
    for (const auto& [name, present] : features)
        if (!present)
            return name;
    return nullptr;
}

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
    // Before anything is compiled: a GL too old for the programs would only fail to compile
    // them, with messages that do not say why.
    if (const std::string shortfall = glVersionShortfall(); !shortfall.empty()) {
        fprintf(stderr, "%s\n", shortfall.c_str());
        return -1;
    }
    requestUnpacedSwaps();
    // This GL has core transform feedback only; the light animation speaks the NV interface.
    const bool transformFeedback = installTransformFeedbackNV();
    if (const char* missing = missingGlFeature(transformFeedback)) {
        fprintf(stderr, "This OpenGL lacks %s, which the demonstration needs.\n", missing);
        return -1;
    }
#ifndef NDEBUG
    if (GLEW_KHR_debug) {
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(reportGlError, nullptr);
    }
#endif
    glutDisplayFunc(draw);
    glutIdleFunc(draw);

    setFixedGlState();

    demonstration = new Demonstration();
    userInterface = new UserInterface(demonstration);
    compileEveryStateOnce();

    glutMainLoop();
    return 0;
}
