/*
 * Opens the GLUT window and holds its size in two file-level variables that both getters read. The
 * size is first the requested one, then whatever each reshape callback reports, with viewport and
 * projection reset to match. glutInit must have run before either opening method, and
 * setFixedGlState needs a current GL context.
 */
#include "Window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <string>

static int winWidth = 0;
static int winHeight = 0;

Window* Window::singleton = nullptr;

Window* Window::getInstance() {
    if (!singleton)
        singleton = new Window();
    return singleton;
}

void Window::setFullScreen() {
    winWidth = glutGet(GLUT_SCREEN_WIDTH);
    winHeight = glutGet(GLUT_SCREEN_HEIGHT);
    // On a 1920 by 1080 screen this gives "1920x1080:32", the last number being bits per pixel.
    const std::string mode = std::to_string(winWidth) + "x" + std::to_string(winHeight) + ":32";
    glutGameModeString(mode.c_str());
    if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) || glutEnterGameMode() <= 0) {
        setWindow(winWidth, winHeight, 0, 0, "Deferred Shading");
        glutFullScreen();
    }
    // GLUT ties callbacks to the current window, so this must follow its creation; game mode skips
    // setWindow and is registered only here.
    glutReshapeFunc(reshapeWindow);
}

void Window::setWindow(int width, int height, int x, int y, const char* title) {
    winWidth = width;
    winHeight = height;
    glutInitWindowSize(width, height);
    glutInitWindowPosition(x, y);
    glutCreateWindow(title);
    glutReshapeFunc(reshapeWindow);
}

int Window::getWidth() { return winWidth; }

int Window::getHeight() { return winHeight; }

void reshapeWindow(int width, int height) {
    winWidth = width;
    winHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window reports a height of 0; keep the projection finite.
    const int aspectHeight = height > 0 ? height : 1;
    gluPerspective(55.0, static_cast<float>(width) / static_cast<float>(aspectHeight), 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glutPostRedisplay();
}

// "4.2 (Compatibility Profile) Mesa ..." or "4.20 NVIDIA" as major * 100 + minor, the minor
// read as the digits it has (GL's 4.2 is 402, GLSL's 4.20 is 420); 0 when unreadable.
void setFixedGlState() {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
}
