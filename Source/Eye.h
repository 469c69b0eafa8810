#pragma once

// What mouse movement does while a button is held.
enum MouseMode : unsigned char { MouseIdle = 0, MouseRotate = 1, MouseZoom = 2, MouseTilt = 3 };

// The orbit camera around the scene's origin. It owns no matrix: every change of its three
// values is written straight into the GL model-view matrix.
class Eye {
public:
    // freeglut reports a wheel step as a press and a release of these buttons. A step up
    // brings the scene closer by wheelZoomStep, as 50 pixels of a middle-button drag do.
    static constexpr int WheelUp = 3, WheelDown = 4;
    static constexpr float wheelZoomStep = 10;

    unsigned char mouseMode; // a MouseMode
    int mouseX;
    int mouseY;
    float zoom;     // along the viewing axis; within [-zoomLimit, zoomLimit]
    float rotation; // degrees about the y axis; unbounded
    float tilt;     // degrees about the x axis; within [5, 165]
    float zoomLimit;

    static Eye* singleton;
    static Eye* getInstance(float zoom, float tilt, float rotation, float zoomLimit);
    static Eye* getPointer();

    Eye(float zoom, float tilt, float rotation, float zoomLimit);

    void setView();
    void mouseButtonPressed(int button, int state, int x, int y);
    void mouseMotion(int x, int y);
    void rotateLeft(float degrees);
    void resetView(float zoom, float tilt, float rotation);
};
