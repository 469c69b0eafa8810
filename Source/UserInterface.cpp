#include "UserInterface.h"

#include "Window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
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
    glColor3f(1, 1, 1);
    cgGLBindProgram(noTransformProgram);
    cgGLEnableProfile(vertexProfile);
    // Built once a frame: the pass times come from the GL.
    const std::vector<PlacedText> texts = layout();
    drawInspectionBackdrop(texts);
    drawInspection(texts);
    for (const PlacedText& t : texts)
        drawBitmapString(t.x, t.y, t.text.c_str());
    cgGLDisableProfile(vertexProfile);
    panel->draw();
}

std::vector<UserInterface::PlacedText> UserInterface::layout() {
    const TopLine line = topLine();
    std::vector<OverlayText> texts = {{-0.97f, 0.94f, line.fps},
                                      {-0.77f, 0.94f, line.lights},
                                      {-0.59f, 0.94f, line.description},
                                      {0.75f, 0.94f, line.countdown}};
    for (OverlayText& t : inspectionLines())
        texts.push_back(std::move(t));
    Window* window = Window::getInstance();
    for (OverlayText& t :
         lowerTexts(pointerControls == drawControls, window->getWidth(), window->getHeight()))
        texts.push_back(std::move(t));
    return placeTexts(texts, window->getWidth(), window->getHeight());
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
        // Each part's method (the top line names the model and light kind they share), then
        // its passes one per line, as a third of the window is too narrow for them in one.
        Window* window = Window::getInstance();
        float lowest = y;
        for (int part = 0; part < FrameInspector::splitParts; part++) {
            const float x = ndc(inspector->splitRegion(part).x, window->getWidth()) + 0.03f;
            const ShadingMethod method = FrameInspector::splitMethod(part);
            float partY = y;
            lines.push_back({x, partY, FrameInspector::methodName(method)});
            partY -= 0.05f;
            if (inspector->passTimesShown()) {
                const std::vector<FrameInspector::PassTime> times = inspector->passTimes(method);
                if (times.empty()) {
                    lines.push_back({x, partY, "measuring"});
                    partY -= 0.05f;
                }
                for (const FrameInspector::PassTime& t : times) {
                    lines.push_back({x, partY, FrameInspector::passTimeText(t)});
                    partY -= 0.05f;
                }
            }
            lowest = std::min(lowest, partY);
        }
        y = lowest;
    } else if (inspector->passTimesShown()) {
        lines.push_back(
            {-0.97f, y,
             inspector->passTimesLine(FrameInspector::methodOf(lightTornados->shadingState))});
        y -= 0.05f;
    }
    if (const std::string note = inspector->passTimesNote(); !note.empty()) {
        lines.push_back({-0.97f, y, note});
        y -= 0.05f;
    }
    if (const std::string view = inspector->viewLine(); !view.empty())
        lines.push_back({-0.97f, y, view});
    const FrameInspector::View shown = inspector->view();
    if (FrameInspector::hasLegend(shown)) {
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
                         shown == FrameInspector::View::LightLists
                             ? "Lights listed per 8 x 8 tile in this frame"
                             : "Light evaluations per pixel in this frame"});
    }
    return lines;
}

// A rectangle in normalised device coordinates, in front of everything (the window's depth is
// left alone), in the current colour.
static void drawRectangle(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    // The pass-through program hands -1 on as the nearest depth, so under the GL_LEQUAL test the
    // rectangle passes whatever depth the scene has left.
    glVertex3f(left, bottom, -1);
    glVertex3f(right, bottom, -1);
    glVertex3f(right, top, -1);
    glVertex3f(left, top, -1);
    glEnd();
}

// The views fill the window with colours as bright as the text: where one is shown, every
// text gets a translucent dark ground of its own, and the legend's labels one more above the
// bar; nothing else of the view is covered.
void UserInterface::drawInspectionBackdrop(const std::vector<PlacedText>& texts) {
    if (!inspector || inspector->view() == FrameInspector::View::Final)
        return;
    Window* window = Window::getInstance();
    const int w = window->getWidth(), h = window->getHeight();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.6f);
    for (const PlacedText& t : texts)
        drawRectangle(ndc(t.left - 3, w), ndc(t.bottom - 1, h), ndc(t.right + 3, w),
                      ndc(t.top + 1, h));
    if (FrameInspector::hasLegend(inspector->view())) {
        const FrameInspector::Region bar = inspector->legendBar();
        // Above the bar, which shows the ramp's own colours.
        drawRectangle(ndc(bar.x - 12, w), ndc(bar.y + bar.height, h),
                      ndc(bar.x + bar.width + 36, w), ndc(bar.y + bar.height + 36, h));
    }
    glPopAttrib();
}

// The split view's dividers, two pixels wide, in front of everything, each from the legend (or
// the window's bottom) up to the lowest text of the top that runs across it.
void UserInterface::drawInspection(const std::vector<PlacedText>& texts) {
    if (!inspector || !inspector->split())
        return;
    Window* window = Window::getInstance();
    const int w = window->getWidth(), h = window->getHeight();
    int bottom = 0;
    if (FrameInspector::hasLegend(inspector->view())) {
        const FrameInspector::Region bar = inspector->legendBar();
        bottom = bar.y + bar.height + 36 + 3;
    }
    for (int part = 1; part < FrameInspector::splitParts; part++) {
        const int edge = inspector->splitRegion(part).x;
        int top = h;
        for (const PlacedText& t : texts)
            if (t.bottom > h / 2 && t.left - 3 <= edge + 1 && t.right + 3 >= edge - 1)
                top = std::min(top, t.bottom - 3);
        if (top > bottom)
            drawRectangle(ndc(edge - 1, w), ndc(bottom, h), ndc(edge + 1, w), ndc(top, h));
    }
}

// Helvetica 12's extent about the baseline, in pixels: accents and capitals above, descenders
// below.
static constexpr int textAscent = 10, textDescent = 3;
// The smallest window in which every text fits, apart from the others and inside the window.
static constexpr int minLayoutWidth = 800, minLayoutHeight = 600;
// How near the window's edge a text may come.
static constexpr int edgeMargin = 3;

std::vector<UserInterface::PlacedText>
placeTexts(const std::vector<UserInterface::OverlayText>& texts, int width, int height) {
    std::vector<UserInterface::PlacedText> placed;
    for (const UserInterface::OverlayText& t : texts) {
        UserInterface::PlacedText p{t.x, t.y, t.text, 0, 0, 0, 0};
        const int x = int(std::floor((t.x + 1) * 0.5f * float(width)));
        const int y = int(std::floor((t.y + 1) * 0.5f * float(height)));
        const int length = glutBitmapLength(GLUT_BITMAP_HELVETICA_12,
                                            reinterpret_cast<const unsigned char*>(t.text.c_str()));
        p.left = x;
        p.right = x + length;
        p.bottom = y - textDescent;
        p.top = y + textAscent;
        bool moved = false;
        placed.push_back(p);
        // Below the smallest window the layout is made for, no placement fits every text:
        // there they keep their own positions.
        if (width < minLayoutWidth || height < minLayoutHeight)
            continue;
        placed.pop_back();
        // Inside the window: a text that would run off the right edge ends at it.
        if (p.right > width - edgeMargin) {
            const int shift = std::min(p.right - (width - edgeMargin), p.left - edgeMargin);
            p.left -= shift;
            p.right -= shift;
            moved = shift != 0;
        }
        // Clear of the texts placed before it: away from the nearer edge, below or above the
        // one it meets.
        for (int tries = 0; tries < int(texts.size()); tries++) {
            const auto meets = std::find_if(placed.begin(), placed.end(), [&](const auto& q) {
                return p.left < q.right && q.left < p.right && p.bottom < q.top && q.bottom < p.top;
            });
            if (meets == placed.end())
                break;
            const int shift =
                p.bottom + p.top > height ? meets->bottom - 1 - p.top : meets->top + 1 - p.bottom;
            p.bottom += shift;
            p.top += shift;
            moved = true;
        }
        if (moved) {
            p.x = 2.0f * float(p.left) / float(width) - 1.0f;
            p.y = 2.0f * float(p.bottom + textDescent) / float(height) - 1.0f;
        }
        placed.push_back(p);
    }
    return placed;
}

// The raster position is the baseline's left end, and GLUT moves it on after each character. A
// start outside the clip volume makes the raster position invalid, and then none of the string
// appears.
void drawBitmapString(float x, float y, const char* text) {
    glRasterPos2f(x, y);
    for (const char* c = text; *c; c++)
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, *c);
}

static const char* const keyboardLines[] = {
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
static const char* const inspectionKeyLines[] = {
    "Inside the frame:",
    "[v]\t\tNext view: G-buffer, lighting buffer, light count",
    "[x]\t\tThe three methods side by side",
    "[i]\t\tPass times",
    "[m]\t\tControl panel\t\t\t[k]\t\tScreenshot",
};
// The third method's key, in the second column: the keyboard's column is full from -0.26 down
// to the window's lower edge.
static const char* const tiledKeyLine = "[f]\t\tTiled forward shading";
static const char* const mouseLines[] = {
    "Mouse:",
    "Zoom\t\t:\t\thold middle button and move mouse up/down",
    "Tilt\t\t\t\t\t\t:\t\thold right button and move mouse up/down",
    "Rotate\t:\t\thold left button and move mouse left/right",
};

std::vector<UserInterface::OverlayText> UserInterface::lowerTexts(bool controls, int width, int) {
    if (!controls)
        return {{0.74f, -0.96f, "Press [c] to show controls"}};
    std::vector<OverlayText> texts;
    // The lines step down by 0.05 from -0.26.
    int keyboardRight = 0;
    for (int i = 0; i < int(std::size(keyboardLines)); i++) {
        texts.push_back({-0.97f, -0.26f - 0.05f * i, keyboardLines[i]});
        keyboardRight =
            std::max(keyboardRight,
                     glutBitmapLength(GLUT_BITMAP_HELVETICA_12,
                                      reinterpret_cast<const unsigned char*>(keyboardLines[i])));
    }
    keyboardRight += int(std::floor(0.015f * float(width))); // where -0.97 lies
    // The second column starts at -0.5, or clear of the first where the window is narrow (and
    // not too narrow for any layout).
    const float second =
        width < minLayoutWidth
            ? -0.5f
            : std::max(-0.5f, 2.0f * float(keyboardRight + 16) / float(width) - 1.0f);
    for (int i = 0; i < int(std::size(mouseLines)); i++)
        texts.push_back({second, -0.26f - 0.05f * i, mouseLines[i]});
    // Below the mouse's lines, after a gap of one.
    for (int i = 0; i < int(std::size(inspectionKeyLines)); i++)
        texts.push_back({second, -0.51f - 0.05f * i, inspectionKeyLines[i]});
    // Right below those.
    texts.push_back({second, -0.51f - 0.05f * float(std::size(inspectionKeyLines)), tiledKeyLine});
    texts.push_back({0.74f, -0.96f, "Press [c] to hide controls"});
    return texts;
}

// Each draws its texts where the overlay's layout puts them in the current window.
static void drawLowerTexts(bool controls) {
    Window* window = Window::getInstance();
    for (const UserInterface::PlacedText& t :
         placeTexts(UserInterface::lowerTexts(controls, window->getWidth(), window->getHeight()),
                    window->getWidth(), window->getHeight()))
        drawBitmapString(t.x, t.y, t.text.c_str());
}

void drawNoControls() { drawLowerTexts(false); }

void drawControls() { drawLowerTexts(true); }

void keyPressed(unsigned char key, int, int) {
    ShadingState*& state = lightTornados->shadingState;
    switch (key) {
    case 27:
    case 'q':
        // The window and its GL go first, while the driver's libraries are whole: freeglut
        // would close them in its exit handler, after the static destructors of the driver's
        // compiler (loaded later) have run, and a driver still compiling in the background
        // (Zink over lavapipe) crashes there.
        glutExit();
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
    case 'f':
        state = state->enableTiled();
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
