#include "Demonstration.h"
#include "FrameInspector.h"
#include "GlDebugOutput.h"
#include "ProgramOptions.h"
#include "StartupWarmup.h"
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
FrameInspector* frameInspector = nullptr;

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

// Each frame of the first few draws one state not drawn yet, so that no later switch stalls.
static void drawNextStateOnce() {
    static StartupWarmup warmup;
    warmup.drawNextState(LightTornados::getPointer(), [] { demonstration->draw(); });
}

// One frame, drawn back to back through the display and idle callbacks.
void draw() {
    drawNextStateOnce();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frameInspector->drawScene();
    demonstration->timeStep();
    userInterface->drawInfo();
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    // Before glutInit, which ends the program when there is no display: the usage needs none.
    const ProgramOptions options = ProgramOptions::parse(argc, argv);
    if (!options.error.empty()) {
        fprintf(stderr, "shading-demo: %s\n%s", options.error.c_str(), ProgramOptions::usage());
        return -1;
    }
    if (options.help) {
        printf("%s", ProgramOptions::usage());
        return 0;
    }
    printf("Loading...\n");
    fflush(stdout);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
#ifndef NDEBUG
    glutInitContextFlags(GLUT_DEBUG);
#endif
    if (options.windowWidth > 0)
        Window::getInstance()->setWindow(options.windowWidth, options.windowHeight, 0, 0,
                                         "Deferred Shading");
    else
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
    reportGlMessages();
#endif
    glutDisplayFunc(draw);
    glutIdleFunc(draw);

    setFixedGlState();

    demonstration = new Demonstration();
    frameInspector = new FrameInspector(demonstration);
    userInterface = new UserInterface(demonstration, frameInspector);

    glutMainLoop();
    return 0;
}
