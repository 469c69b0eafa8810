#include "Demonstration.h"
#include "FrameInspector.h"
#include "GlDebugOutput.h"
#include "GlFeatures.h"
#include "ProgramOptions.h"
#include "ShaderProgFactory.h"
#include "StartupWarmup.h"
#include "SwapControl.h"
#include "UserInterface.h"
#include "Window.h"
#include "glext/TransformFeedbackNV.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

Demonstration* demonstration = nullptr;
UserInterface* userInterface = nullptr;
FrameInspector* frameInspector = nullptr;

// Each frame of the first few draws one state not drawn yet, so that no later switch stalls.
static void drawNextStateOnce() {
    static StartupWarmup warmup;
    warmup.drawNextState(
        LightTornados::getPointer(), [] { demonstration->draw(); }, frameInspector);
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
    // freeglut makes a debug context only when a version is asked for; without one it takes
    // its legacy path, and a context that is not a debug context need not report anything.
    glutInitContextVersion(4, 2);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitContextFlags(GLUT_DEBUG);
#endif
    if (options.windowWidth > 0)
        Window::getInstance()->setWindow(options.windowWidth, options.windowHeight, 0, 0,
                                         "Deferred Shading");
    else
        Window::getInstance()->setFullScreen();
    if (!loadGlEntryPoints()) {
        fprintf(stderr, "Failed to init GLEW. Exiting.\n");
        return -1;
    }
    // Before anything is compiled: a GL too old for the programs would only fail to compile
    // them, with messages that do not say why.
    if (const std::string shortfall = glShortfall(); !shortfall.empty()) {
        fprintf(stderr, "%s\n", shortfall.c_str());
        return -1;
    }
    requestUnpacedSwaps();
    // This GL has core transform feedback only; the light animation speaks the NV interface.
    if (!installTransformFeedbackNV()) {
        fprintf(stderr, "This OpenGL lacks transform feedback, which the demonstration needs.\n");
        return -1;
    }
#ifndef NDEBUG
    reportGlMessages();
    // For the test that the driver's messages arrive: one call the GL must refuse.
    if (std::getenv("SHADING_DEBUG_INVALID_CALL"))
        glBindBuffer(GL_TEXTURE_2D, 0);
#endif
    glutDisplayFunc(draw);
    glutIdleFunc(draw);

    setFixedGlState();

    // Every program, the inspector's too, is compiled in one batch: where the GL compiles in
    // parallel it works on all of them while the scene loads, and a program that fails ends the
    // start-up at the batch's end, before the first frame.
    ShaderProgFactory::getInstance();
    cgGLBeginCompileBatch(cg_Context);
    demonstration = new Demonstration();
    frameInspector = new FrameInspector(demonstration);
    cgGLEndCompileBatch(cg_Context);
    userInterface = new UserInterface(demonstration, frameInspector);

    glutMainLoop();
    return 0;
}
