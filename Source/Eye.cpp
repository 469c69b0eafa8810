/*
 * Keeps one orbiting camera as zoom, tilt and rotation, and turns mouse input or direct calls into
 * the model-view matrix. A button press picks the drag mode and the start point, and later motion
 * events change the matching value. Every change ends in setView, which limits the values and asks
 * GLUT for a redraw.
 */
#include "Eye.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

static const float minTilt = 5;
static const float maxTilt = 165;

Eye* Eye::singleton = nullptr;

// The arguments count only in the call that creates the object; later calls return it unchanged.
// The constructor loads the matrix, so a GL context must be current by then.
Eye* Eye::getInstance(float zoom, float tilt, float rotation, float zoomLimit) {
    if (!singleton)
        singleton = new Eye(zoom, tilt, rotation, zoomLimit);
    return singleton;
}

// Null until getInstance has run.
Eye* Eye::getPointer() { return singleton; }

Eye::Eye(float zoom, float tilt, float rotation, float zoomLimit)
    : mouseMode(MouseIdle), mouseX(0), mouseY(0), zoom(zoom), rotation(rotation), tilt(tilt),
      zoomLimit(zoomLimit) {
    setView();
}

// Loads the view into the model-view matrix (the window code leaves that mode current):
// a scene point is rotated about the vertical axis, tilted, then moved along the view axis.
void Eye::setView() {
    // The limits are written back to the members, so a drag past the end stores no excess: at zoom
    // 265 with limit 270, 50 pixels down give 275, kept as 270, and moving back up responds at
    // once.
    if (zoom > zoomLimit)
        zoom = zoomLimit;
    else if (zoom < -zoomLimit)
        zoom = -zoomLimit;
    if (tilt < minTilt)
        tilt = minTilt;
    else if (tilt > maxTilt)
        tilt = maxTilt;
    glLoadIdentity();
    glTranslatef(0, 0, zoom);
    glRotatef(tilt, 1, 0, 0);
    glRotatef(rotation, 0, 1, 0);
    glutPostRedisplay();
}

void Eye::mouseButtonPressed(int button, int state, int x, int y) {
    if (state != GLUT_DOWN)
        return;
    mouseX = x;
    mouseY = y;
    switch (button) {
    case GLUT_LEFT_BUTTON:
        mouseMode = MouseRotate;
        break;
    case GLUT_MIDDLE_BUTTON:
        mouseMode = MouseZoom;
        break;
    case GLUT_RIGHT_BUTTON:
        mouseMode = MouseTilt;
        break;
    case WheelUp:
    case WheelDown:
        // A wheel step zooms at once, within the limit; it starts no drag.
        mouseMode = MouseIdle;
        zoom += button == WheelUp ? wheelZoomStep : -wheelZoomStep;
        setView();
        break;
    default:
        mouseMode = MouseIdle;
        break;
    }
}

void Eye::mouseMotion(int x, int y) {
    switch (mouseMode) {
    case MouseRotate:
        rotation += static_cast<float>(x - mouseX);
        break;
    case MouseZoom:
        zoom = static_cast<float>(zoom + (y - mouseY) * 0.2);
        break;
    case MouseTilt:
        tilt = static_cast<float>(tilt + (y - mouseY) * 0.5);
        break;
    default:
        break;
    }
    setView();
    // Moving the reference point makes each event add only the distance since the last one.
    mouseX = x;
    mouseY = y;
    glutPostRedisplay();
}

void Eye::rotateLeft(float degrees) {
    rotation += degrees;
    setView();
}

void Eye::resetView(float zoom, float tilt, float rotation) {
    this->zoom = zoom;
    this->tilt = tilt;
    this->rotation = rotation;
    setView();
}
