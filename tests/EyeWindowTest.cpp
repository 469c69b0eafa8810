/*
 * Drives an Eye and the window's reshape callback, then reads back the matrices and viewport that
 * GL holds. expectedView works out the view matrix independently with multiply, and
 * expectModelView compares it with the current modelview matrix, so the camera's fields and their
 * effect on GL are both covered. The camera tests use a local Eye, except the singleton test. The
 * reshape test puts the window size back at its end.
 */
#include "Eye.h"
#include "Window.h"

#include "GlTestEnvironment.h"

#include <GL/freeglut.h>

#include <array>
#include <cmath>

namespace {

class EyeWindowTest : public gltest::GlTest {};
using Matrix = std::array<double, 16>; // column-major, as GL stores it

// Returns a times b, so b acts first on a column vector. Element (row, c) sits at index c * 4 +
// row, and r starts zeroed because the loops only add to it.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; c++)
        for (int row = 0; row < 4; row++)
            for (int k = 0; k < 4; k++)
                r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
    return r;
}

// Angles are in degrees. The product turns a point about y by the rotation, then about x by the
// tilt, and last shifts it along z by the zoom: with -215 the origin lands 215 units ahead of an
// eye looking down -z.
Matrix expectedView(double zoom, double tilt, double rotation) {
    const double t = tilt * M_PI / 180, r = rotation * M_PI / 180;
    const Matrix translate{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, zoom, 1};
    const Matrix rotateX{1, 0, 0, 0, 0, cos(t), sin(t), 0, 0, -sin(t), cos(t), 0, 0, 0, 0, 1};
    const Matrix rotateY{cos(r), 0, -sin(r), 0, 0, 1, 0, 0, sin(r), 0, cos(r), 0, 0, 0, 0, 1};
    return multiply(multiply(translate, rotateX), rotateY);
}

void expectModelView(const Matrix& expected) {
    GLfloat actual[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, actual);
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << "element " << i;
}

TEST_F(EyeWindowTest, ViewIsLoadedIntoTheModelViewMatrix) {
    Eye eye(-215, 20, 0, 270);
    expectModelView(expectedView(-215, 20, 0));
    eye.rotateLeft(35);
    expectModelView(expectedView(-215, 20, 35));
    eye.resetView(-100, 60, -10);
    expectModelView(expectedView(-100, 60, -10));
}

TEST_F(EyeWindowTest, ViewValuesAreClamped) {
    struct Case {
        float zoom, tilt;
        float expectedZoom, expectedTilt;
    };
    // With a limit of 270, zoom is held to -270..270 and tilt to 5..165, so a tilt of 0 becomes 5
    // and 170 becomes 165. The last two rows sit on the bounds and must pass unchanged.
    const Case cases[] = {
        {-300, 20, -270, 20},   {300, 20, 270, 20}, {-215, 0, -215, 5},
        {-215, 170, -215, 165}, {-270, 5, -270, 5}, {270, 165, 270, 165},
    };
    Eye eye(0, 20, 0, 270);
    for (const Case& c : cases) {
        eye.resetView(c.zoom, c.tilt, 720);
        EXPECT_EQ(eye.zoom, c.expectedZoom) << c.zoom;
        EXPECT_EQ(eye.tilt, c.expectedTilt) << c.tilt;
        // The matrix cannot tell 720 degrees from 0, so the field is checked directly.
        EXPECT_EQ(eye.rotation, 720) << "rotation is never wrapped";
        expectModelView(expectedView(c.expectedZoom, c.expectedTilt, 720));
    }
}

TEST_F(EyeWindowTest, MouseDragsRotateZoomAndTilt) {
    struct Drag {
        int button;
        int dx, dy;
        unsigned char mode;
        float zoom, tilt, rotation; // after the drag, from (-215, 20, 0)
    };
    // Left adds dx to rotation, middle adds dy / 5 to zoom and right adds dy / 2 to tilt; the
    // other axis is ignored. A middle drag of 10 gives -215 + 2 = -213, while 3000 would give 385
    // and stops at 270. A right drag of -40 would give tilt 0 and stops at 5.
    const Drag drags[] = {
        {GLUT_LEFT_BUTTON, -3, 7, 1, -215, 20, -3},
        {GLUT_MIDDLE_BUTTON, 4, 10, 2, -213, 20, 0},
        {GLUT_RIGHT_BUTTON, 9, -10, 3, -215, 15, 0},
        {GLUT_RIGHT_BUTTON, 0, -40, 3, -215, 5, 0},
        {GLUT_MIDDLE_BUTTON, 0, 3000, 2, 270, 20, 0},
        // A wheel step zooms at once and starts no drag.
        {Eye::WheelUp, 50, 50, 0, -205, 20, 0},
        {Eye::WheelDown, 50, 50, 0, -225, 20, 0},
        {5 /* another extra button */, 50, 50, 0, -215, 20, 0},
    };
    Eye eye(-215, 20, 0, 270);
    for (const Drag& d : drags) {
        eye.resetView(-215, 20, 0);
        eye.mouseButtonPressed(d.button, GLUT_DOWN, 100, 100);
        // No button is released between rows, so the wheel rows also show that mode 2 from the
        // drag before them does not linger.
        EXPECT_EQ(eye.mouseMode, d.mode);
        eye.mouseMotion(100 + d.dx, 100 + d.dy);
        EXPECT_FLOAT_EQ(eye.zoom, d.zoom) << "button " << d.button;
        EXPECT_FLOAT_EQ(eye.tilt, d.tilt) << "button " << d.button;
        EXPECT_FLOAT_EQ(eye.rotation, d.rotation) << "button " << d.button;
        EXPECT_EQ(eye.mouseX, 100 + d.dx);
        EXPECT_EQ(eye.mouseY, 100 + d.dy);
        expectModelView(expectedView(d.zoom, d.tilt, d.rotation));
    }

    // A release changes nothing: the mode of the last press stays.
    eye.mouseButtonPressed(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    eye.mouseButtonPressed(GLUT_RIGHT_BUTTON, GLUT_UP, 30, 30);
    EXPECT_EQ(eye.mouseMode, 1);
    EXPECT_EQ(eye.mouseX, 0);
}

// The wheel zooms by whole steps up to the zoom limit and no further, either way; its releases
// change nothing.
TEST_F(EyeWindowTest, WheelZoomsWithinTheLimits) {
    struct Step {
        float from;
        int button, state;
        float to;
    };
    // One step is 10 units. From 265 a step up would reach 275 and stops at 270; from -262 a step
    // down would reach -272 and stops at -270.
    const Step steps[] = {
        {-215, Eye::WheelUp, GLUT_DOWN, -205},   {-215, Eye::WheelDown, GLUT_DOWN, -225},
        {265, Eye::WheelUp, GLUT_DOWN, 270},     {270, Eye::WheelUp, GLUT_DOWN, 270},
        {-262, Eye::WheelDown, GLUT_DOWN, -270}, {-270, Eye::WheelDown, GLUT_DOWN, -270},
        {-215, Eye::WheelUp, GLUT_UP, -215},     {-215, Eye::WheelDown, GLUT_UP, -215},
    };
    Eye eye(-215, 20, 0, 270);
    for (const Step& s : steps) {
        eye.resetView(s.from, 20, 0);
        eye.mouseButtonPressed(s.button, s.state, 10, 10);
        EXPECT_FLOAT_EQ(eye.zoom, s.to) << "from " << s.from << " button " << s.button;
        expectModelView(expectedView(s.to, 20, 0));
    }
}

TEST_F(EyeWindowTest, SingletonIgnoresLaterArguments) {
    // Has to come before the first getInstance call, since getPointer gives null only until the
    // instance exists.
    EXPECT_EQ(Eye::getPointer(), nullptr);
    Eye* eye = Eye::getInstance(-215, 20, 0, 270);
    EXPECT_EQ(Eye::getInstance(0, 90, 45, 10), eye);
    EXPECT_EQ(Eye::getPointer(), eye);
    EXPECT_EQ(eye->zoomLimit, 270);
    EXPECT_EQ(eye->zoom, -215);
}

TEST_F(EyeWindowTest, ReshapeFollowsTheNewSizeWithTheFixedProjection) {
    Window* window = Window::getInstance();
    EXPECT_EQ(Window::getInstance(), window);
    reshapeWindow(200, 100);
    EXPECT_EQ(window->getWidth(), 200);
    EXPECT_EQ(window->getHeight(), 100);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // With GL_PROJECTION left selected, later matrix calls would change the projection instead of
    // the view.
    EXPECT_EQ(mode, GL_MODELVIEW);

    // What the projection makes of eye-space points: a vertical field of view of 55 degrees,
    // twice as wide as high like the window, and depths from 1 to 1000 ahead of the eye.
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Multiplies the column-major matrix by (x, y, z, 1) and divides by w, which maps the visible
    // volume to -1..1 on each axis.
    auto project = [&](double x, double y, double z) {
        std::array<double, 4> clip{};
        for (int row = 0; row < 4; row++)
            clip[row] = projection[row] * x + projection[4 + row] * y + projection[8 + row] * z +
                        projection[12 + row];
        return std::array<double, 3>{clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
    };
    // Half the field of view, 27.5 degrees, lies above the axis, so the edge rises about 0.52 per
    // unit of depth.
    const double edge = tan(55.0 / 2 * M_PI / 180); // of the top edge, per unit of depth
    for (double depth : {1.0, 20.0, 1000.0}) {
        const auto top = project(0, edge * depth, -depth);
        const auto right = project(2 * edge * depth, 0, -depth);
        EXPECT_NEAR(top[0], 0, 1e-5) << depth;
        EXPECT_NEAR(top[1], 1, 1e-5) << depth;
        EXPECT_NEAR(right[0], 1, 1e-5) << depth;
        EXPECT_NEAR(right[1], 0, 1e-5) << depth;
    }
    EXPECT_NEAR(project(0, 0, -1)[2], -1, 1e-5) << "the near plane";
    EXPECT_NEAR(project(0, 0, -1000)[2], 1, 1e-4) << "the far plane";
    EXPECT_LT(project(0, 0, -10)[2], project(0, 0, -100)[2]) << "farther is deeper";

    reshapeWindow(gltest::kWidth, gltest::kHeight);
}

} // namespace
