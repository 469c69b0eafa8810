#include "UserInterface.h"

#include "Window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

// What the input callbacks act on; set by the UserInterface constructor.
static Demonstration* demonstration = nullptr;
static Eye* eye = nullptr;
static LightTornados* lightTornados = nullptr;
static FrameInspector* inspector = nullptr;
static ControlPanel* panel = nullptr;
void (*pointerControls)() = drawNoControls;

UserInterface::UserInterface(Demonstration* demonstration, FrameInspector* inspector) {
    ::demonstration = demonstration;
    ::inspector = inspector;
    eye = Eye::getPointer();
    lightTornados = LightTornados::getPointer();
    timer = Timer::getInstance();
    shaderProgFactory = ShaderProgFactory::getInstance();
    noTransformProgram = shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_NoTransform.cg",
                                                        "main", VertexProgram);
    pointerControls = drawNoControls;
    panel = new ControlPanel(demonstration, inspector);
    glutKeyboardFunc(keyPressed);
    glutMouseFunc(mouseButtonPressed);
    glutMotionFunc(mouseMotion);
    glutPassiveMotionFunc(mousePassiveMotion);
}

UserInterface::TopLine UserInterface::topLine() {
    std::ostringstream fps, lights, countdown;
    fps << "FPS: " << static_cast<int>(timer->fps);
    lights << lightTornados->numLights << " lights";
    if (::demonstration->running)
        countdown << "Switching in " << ::demonstration->getSwitchTime() << " seconds";
    else
        countdown << "Demonstration off";
    return {fps.str(), lights.str(), lightTornados->shadingState->description, countdown.str()};
}

// Measures the frame, then draws the overlay in white. The pass-through vertex program makes
// the raster positions normalised device coordinates, whatever the camera's matrices.
void UserInterface::drawInfo() {
    timer->computeFps();
    const TopLine line = topLine();
    glColor3f(1, 1, 1);
    cgGLBindProgram(noTransformProgram);
    cgGLEnableProfile(vertexProfile);
    // Built once a frame: the pass times come from the GL.
    const std::vector<OverlayText> lines = inspectionLines();
    drawInspectionBackdrop(lines);
    drawBitmapString(-0.97f, 0.94f, line.fps.c_str());
    drawBitmapString(-0.77f, 0.94f, line.lights.c_str());
    drawBitmapString(-0.59f, 0.94f, line.description.c_str());
    drawBitmapString(0.75f, 0.94f, line.countdown.c_str());
    drawInspection(lines);
    pointerControls();
    cgGLDisableProfile(vertexProfile);
    panel->draw();
}

ControlPanel* UserInterface::controlPanel() { return panel; }

// The window pixel x (or y) in normalised device coordinates.
static float ndc(int pixel, int size) { return 2.0f * float(pixel) / float(size) - 1.0f; }

std::vector<UserInterface::OverlayText> UserInterface::inspectionLines() {
    std::vector<OverlayText> lines;
    if (!inspector)
        return lines;
    float y = 0.89f;
    if (inspector->split()) {
        lines.push_back({-0.97f, y, inspector->leftState()->description});
        lines.push_back({0.03f, y, inspector->rightState()->description});
        y -= 0.05f;
        if (inspector->passTimesShown()) {
            lines.push_back({-0.97f, y, inspector->passTimesLine(false)});
            lines.push_back({0.03f, y, inspector->passTimesLine(true)});
            y -= 0.05f;
        }
    } else if (inspector->passTimesShown()) {
        lines.push_back(
            {-0.97f, y,
             inspector->passTimesLine(FrameInspector::isDeferred(lightTornados->shadingState))});
        y -= 0.05f;
    }
    if (const std::string note = inspector->passTimesNote(); !note.empty()) {
        lines.push_back({-0.97f, y, note});
        y -= 0.05f;
    }
    if (const std::string view = inspector->viewLine(); !view.empty())
        lines.push_back({-0.97f, y, view});
    if (inspector->view() == FrameInspector::View::LightCount) {
        // The legend's scale, over the bar the view program draws.
        Window* window = Window::getInstance();
        const FrameInspector::Region bar = inspector->legendBar();
        const float above = ndc(bar.y + bar.height + 4, window->getHeight());
        static const char* const stops[] = {"0", "1", "10", "100", "1000+"};
        for (int i = 0; i < int(std::size(stops)); i++)
            lines.push_back(
                {ndc(bar.x + bar.width * i / 4, window->getWidth()) - 0.005f, above, stops[i]});
        lines.push_back({ndc(bar.x, window->getWidth()),
                         ndc(bar.y + bar.height + 20, window->getHeight()),
                         "Light evaluations per pixel in this frame"});
    }
    return lines;
}

// A rectangle in normalised device coordinates, in front of everything (the window's depth is
// left alone), in the current colour.
static void drawRectangle(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    glVertex3f(left, bottom, -1);
    glVertex3f(right, bottom, -1);
    glVertex3f(right, top, -1);
    glVertex3f(left, top, -1);
    glEnd();
}

// The views fill the window with colours as bright as the text: where one is shown, the text
// gets a translucent dark ground, at the top down to the last line, around the legend, and
// behind the controls help.
void UserInterface::drawInspectionBackdrop(const std::vector<OverlayText>& lines) {
    if (!inspector || inspector->view() == FrameInspector::View::Final)
        return;
    float lowest = 0.94f;
    for (const OverlayText& line : lines)
        if (line.y > 0)
            lowest = std::min(lowest, line.y);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.6f);
    drawRectangle(-1, lowest - 0.03f, 1, 1);
    if (inspector->view() == FrameInspector::View::LightCount) {
        Window* window = Window::getInstance();
        const FrameInspector::Region bar = inspector->legendBar();
        // Above the bar, which shows the ramp's own colours.
        drawRectangle(ndc(bar.x - 12, window->getWidth()),
                      ndc(bar.y + bar.height, window->getHeight()),
                      ndc(bar.x + bar.width + 36, window->getWidth()),
                      ndc(bar.y + bar.height + 36, window->getHeight()));
    }
    if (pointerControls == drawControls)
        drawRectangle(-1, -1, 0.2f, -0.22f);
    glPopAttrib();
}

// The split view's divider, two pixels wide, in front of everything; then the lines.
void UserInterface::drawInspection(const std::vector<OverlayText>& lines) {
    if (!inspector)
        return;
    if (inspector->split()) {
        Window* window = Window::getInstance();
        const int middle = inspector->rightHalf().x;
        const float left = ndc(middle - 1, window->getWidth());
        const float right = ndc(middle + 1, window->getWidth());
        drawRectangle(left, -1, right, 1);
    }
    for (const OverlayText& line : lines)
        drawBitmapString(line.x, line.y, line.text.c_str());
}

void drawBitmapString(float x, float y, const char* text) {
    glRasterPos2f(x, y);
    for (const char* c = text; *c; c++)
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, *c);
}

void drawNoControls() { drawBitmapString(0.74f, -0.96f, "Press [c] to show controls"); }

void drawControls() {
    static const char* const keyboard[] = {
        "Keyboard:",
        "[d]\t\tDeferred shading",
        "[t]\t\t\tTraditional shading",
        "[s]\t\tSpot lights",
        "[l]\t\t\tPoint lights with local influence",
        "[g]\t\tPoint lights with global influence",
        "[1]\t\tPhong illumination",
        "[2]\t\tBlinn-Phong illumination",
        "[3]\t\tCook-Torrance illumination",
        "[4]\t\tGooch illumination",
        "[+]\t\tAdd a light",
        "[-]\t\tDelete a light",
        "[p]\t\tAdd an object",
        "[o]\t\tDelete an object",
        "[q]\t\tQuit",
    };
    static const char* const inspection[] = {
        "Inside the frame:",
        "[v]\t\tNext view: G-buffer, lighting buffer, light count",
        "[x]\t\tTraditional and deferred side by side",
        "[i]\t\tPass times",
    };
    static const char* const mouse[] = {
        "Mouse:",
        "Zoom\t\t:\t\thold middle button and move mouse up/down",
        "Tilt\t\t\t\t\t\t:\t\thold right button and move mouse up/down",
        "Rotate\t:\t\thold left button and move mouse left/right",
    };
    // The lines step down by 0.05 from -0.26.
    for (int i = 0; i < int(std::size(keyboard)); i++)
        drawBitmapString(-0.97f, -0.26f - 0.05f * i, keyboard[i]);
    for (int i = 0; i < int(std::size(mouse)); i++)
        drawBitmapString(-0.5f, -0.26f - 0.05f * i, mouse[i]);
    // Below the mouse's lines, after a gap of one.
    for (int i = 0; i < int(std::size(inspection)); i++)
        drawBitmapString(-0.5f, -0.51f - 0.05f * i, inspection[i]);
    drawBitmapString(0.74f, -0.96f, "Press [c] to hide controls");
}

void keyPressed(unsigned char key, int, int) {
    ShadingState*& state = lightTornados->shadingState;
    switch (key) {
    case 27:
    case 'q':
        exit(0);
    case '+':
    case '=':
        lightTornados->addLights(1);
        break;
    case '-':
    case '_':
        lightTornados->deleteLights(1);
        break;
    case 'p':
        demonstration->addObject();
        break;
    case 'o':
        demonstration->deleteObject();
        break;
    case 'c':
        pointerControls = pointerControls == drawNoControls ? drawControls : drawNoControls;
        break;
    case 't':
        state = state->enableTraditional();
        break;
    case 'd':
        state = state->enableDeferred();
        break;
    case 'l':
        state = state->enableLocal();
        break;
    case 'g':
        state = state->enableGlobal();
        break;
    case 's':
        state = state->enableSpot();
        break;
    case '1':
        state = state->enablePhong();
        break;
    case '2':
        state = state->enableBlinnPhong();
        break;
    case '3':
        state = state->enableCookTorrance();
        break;
    case '4':
        state = state->enableGooch();
        break;
    case 'v':
        if (inspector)
            inspector->nextView();
        break;
    case 'x':
        if (inspector)
            inspector->toggleSplit();
        break;
    case 'i':
        if (inspector)
            inspector->togglePassTimes();
        break;
    case 'm':
        panel->toggle();
        break;
    case 'k':
        panel->requestScreenshot();
        break;
    default:
        break;
    }
    demonstration->enableUserInteraction();
}

// While the panel is shown, what happens over it is the panel's.
void mouseButtonPressed(int button, int state, int x, int y) {
    if (!panel->takesMouseButton(button, state, x, y))
        eye->mouseButtonPressed(button, state, x, y);
    demonstration->enableUserInteraction();
}

void mouseMotion(int x, int y) {
    if (!panel->takesMouseMotion(x, y))
        eye->mouseMotion(x, y);
    demonstration->enableUserInteraction();
}

void mousePassiveMotion(int x, int y) {
    panel->passiveMotion(x, y);
    demonstration->enableUserInteraction();
}
