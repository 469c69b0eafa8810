#include "Window.h"
#include "glext/TransformFeedbackNV.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>

// One frame, drawn back to back through the display and idle callbacks.
void draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    printf("Loading...\n");
    fflush(stdout);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    Window::getInstance()->setFullScreen();
    if (glewInit() != GLEW_OK) {
        fprintf(stderr, "Failed to init GLEW. Exiting.\n");
        return -1;
    }
    // This GL has core transform feedback only; the light animation speaks the NV interface.
    installTransformFeedbackNV();
    glutDisplayFunc(draw);
    glutIdleFunc(draw);

    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);

    glutMainLoop();
    return 0;
}
