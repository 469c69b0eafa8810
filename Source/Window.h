#pragma once

// The full-screen drawing surface. Its size lives in the window module and follows the
// reshape callback, which also keeps the viewport and the projection in step with it.
class Window {
public:
    static Window* singleton;
    static Window* getInstance();

    // Full screen at the screen's resolution: game mode, or a full-screen window where
    // game mode cannot be entered (a virtual X server has no modes to switch to).
    void setFullScreen();
    void setWindow(int width, int height, int x, int y, const char* title);

    int getWidth();
    int getHeight();
};

void reshapeWindow(int width, int height);

// The window's part of the GL state the program keeps for its whole run: clear colour
// (0, 0, 0, 1), clear depth 1.0, and the depth test on with GL_LEQUAL. A pass that changes it
// restores it. The rest of that state belongs to the lights and is set once by LightTornados
// when it is made: the blend function (one, one) of every additive pass, and the sprites'
// texture coordinates, texture mode and point size.
void setFixedGlState();
