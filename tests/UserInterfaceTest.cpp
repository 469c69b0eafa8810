// The input callbacks and the overlay, on the demonstration shared with DemonstrationTest.cpp.
#include "UserInterface.h"
#include "DeferBlinnPhongGlobal.h"
#include "DeferBlinnPhongSpot.h"
#include "DeferGoochLocal.h"
#include "DeferGoochSpot.h"
#include "DeferPhongLocal.h"
#include "Demonstration.h"
#include "FrameInspector.h"
#include "TradBlinnPhongLocal.h"
#include "TradCookTorranceLocal.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochLocal.h"
#include "TradGoochSpot.h"
#include "TradPhongGlobal.h"
#include "TradPhongLocal.h"
#include "TradPhongSpot.h"
#include "Window.h"

#include "DemonstrationFixture.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using demotest::intervalName;
using StateFn = ShadingState* (*)();
// A table row holds this function's address, so getPointer() runs when the row is tried and not
// while the table is built, and states of different classes fit in one column.
template <class T> ShadingState* state() { return T::getPointer(); }

// Input arrives at 1040 s, 9 s into a cycle of the script.
constexpr double inputTime = 1040;

// SetUp() calls GlTest::SetUp() directly and then prepare(). The tests with a table of inputs call
// prepare() again for each row, so that one row's pause or camera change does not reach the next.
class UserInterfaceTest : public demotest::SharedDemonstration {
protected:
    void SetUp() override {
        GlTest::SetUp();
        prepare();
    }

    // The shared start state, with a cycle of the script running when the input arrives.
    void prepare() {
        resetDemonstration();
        // The step at 1031 starts the add interval. The clock then moves to 1040 without another
        // step, so the input finds that interval 9 s old. A failed ASSERT here leaves prepare()
        // but not a table test that called it.
        demo->timer->time = 1031;
        demo->timeStep();
        ASSERT_EQ(intervalName(demo), "add");
        demo->timer->time = inputTime;
    }

    // The script is paused from the moment of the input.
    void expectPausedByInput() {
        // The interval running before began at 1031, so a start equal to inputTime shows that the
        // input itself opened the pause, and a switch time of 30 that the countdown begins again
        // in full.
        EXPECT_EQ(intervalName(demo), "pause");
        EXPECT_EQ(demo->intervalStartTime, inputTime);
        EXPECT_EQ(demo->getSwitchTime(), 30);
    }
};

struct Shown {
    unsigned short opaque, alpha;
    bool operator==(const Shown& o) const { return opaque == o.opaque && alpha == o.alpha; }
};

// The defaults describe a key that changes nothing: Phong with local lights, 10 lights, 79 opaque
// and 8 alpha objects, controls hidden. A row such as {'Q'} thus checks that the key pauses the
// script and leaves the rest as it was.
struct KeyCase {
    unsigned char key;
    StateFn before = state<TradPhongLocal>, after = state<TradPhongLocal>;
    unsigned short lightsBefore = 10, lightsAfter = 10;
    Shown shownBefore = {79, 8}, shownAfter = {79, 8};
    bool showsControls = false;
};

TEST_F(UserInterfaceTest, EveryKeyDoesItsActionAndPausesTheScript) {
    const StateFn phong = state<TradPhongLocal>;
    // The 'p' and 'o' rows fix an order and two limits. 'p' fills up the opaque objects before the
    // alpha ones (78+0 to 79+0, 79+7 to 79+8) and stops at 79+8; 'o' takes alpha objects away
    // first (79+8 to 79+7, then 79+0 to 78+0) and stops at 2+0. The 't' and 'd' rows on a state
    // already of that kind expect no change.
    const KeyCase cases[] = {
        {'+', phong, phong, 10, 11},
        {'=', phong, phong, 10, 11},
        {'-', phong, phong, 10, 9},
        {'_', phong, phong, 10, 9},
        {'p', phong, phong, 10, 10, {78, 0}, {79, 0}},
        {'p', phong, phong, 10, 10, {79, 7}, {79, 8}},
        {'p', phong, phong, 10, 10, {79, 8}, {79, 8}},
        {'o', phong, phong, 10, 10, {79, 8}, {79, 7}},
        {'o', phong, phong, 10, 10, {79, 0}, {78, 0}},
        {'o', phong, phong, 10, 10, {2, 0}, {2, 0}},
        {'c', phong, phong, 10, 10, {79, 8}, {79, 8}, true},
        {'t', state<DeferPhongLocal>, phong},
        {'t', state<TradGoochSpot>, state<TradGoochSpot>},
        {'d', phong, state<DeferPhongLocal>},
        {'d', state<DeferGoochSpot>, state<DeferGoochSpot>},
        {'l', state<TradPhongSpot>, phong},
        {'g', phong, state<TradPhongGlobal>},
        {'s', phong, state<TradPhongSpot>},
        {'1', state<TradGoochLocal>, phong},
        {'2', phong, state<TradBlinnPhongLocal>},
        {'3', phong, state<TradCookTorranceLocal>},
        {'4', phong, state<TradGoochLocal>},
        {'s', state<DeferBlinnPhongGlobal>, state<DeferBlinnPhongSpot>},
        // Keys without an action, upper-case forms of the keys above among them.
        {'Q'},
        {'D'},
        {'T'},
        {'C'},
        {'P'},
        {'O'},
        {'x'},
        {' '},
        {'0'},
        {'5'},
        {'\t'},
        {'\r'},
        {127},
        {255},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << int(c.key) << " on " << c.before()->description);
        prepare();
        // The row's start values go in after prepare(), which would otherwise put the shared start
        // state back over them.
        lights->shadingState = c.before();
        lights->numLights = c.lightsBefore;
        demo->numObjects = c.shownBefore.opaque;
        demo->numAlphaObjects = c.shownBefore.alpha;

        keyPressed(c.key, 12, 34);

        EXPECT_EQ(lights->shadingState, c.after()) << lights->shadingState->description;
        EXPECT_EQ(lights->numLights, c.lightsAfter);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument in two.
        EXPECT_TRUE((Shown{demo->numObjects, demo->numAlphaObjects} == c.shownAfter))
            << demo->numObjects << " + " << demo->numAlphaObjects << " shown";
        // The row after 'c' expects the controls hidden again, so this also relies on prepare()
        // undoing what the row before it switched on.
        EXPECT_EQ(pointerControls, c.showsControls ? drawControls : drawNoControls);
        EXPECT_EQ(eye->zoom, -215);
        EXPECT_EQ(eye->tilt, 20);
        expectPausedByInput();
        // The keyboard leaves the script's record of its own choice of method alone.
        EXPECT_TRUE(demo->traditional);
    }
}

TEST_F(UserInterfaceTest, GoochThenDeferredFromTheStartState) {
    // Each key changes one choice and keeps the others: '4' sets the illumination, 'd' the shading
    // method, and the local lights of the start state carry through both.
    keyPressed('4', 0, 0);
    keyPressed('d', 0, 0);
    EXPECT_EQ(lights->shadingState, DeferGoochLocal::getPointer());
    expectPausedByInput();
}

TEST_F(UserInterfaceTest, CShowsTheControlsThenHidesThem) {
    keyPressed('c', 0, 0);
    EXPECT_EQ(pointerControls, drawControls);
    keyPressed('c', 0, 0);
    EXPECT_EQ(pointerControls, drawNoControls);
}

TEST_F(UserInterfaceTest, EscapeAndQEndTheProcessWithCodeZero) {
    // EXPECT_EXIT runs the key press in a child process, so the exit does not end the test run.
    // The casts give both keys the one type that the braced list needs.
    for (unsigned char key : {static_cast<unsigned char>(27), static_cast<unsigned char>('q')})
        EXPECT_EXIT(keyPressed(key, 0, 0), testing::ExitedWithCode(0), "") << "key " << int(key);
}

TEST_F(UserInterfaceTest, MouseButtonsChooseWhatMotionDoesAndPause) {
    struct Case {
        int button, buttonState;
        unsigned char modeBefore, modeAfter;
        int storedX; // where the camera last saw the mouse
    };
    // A press selects the mode and stores the position: 1 for left, 2 for middle, 3 for right, 0
    // for another button. A release keeps both as they were, hence modeAfter equal to modeBefore
    // and a storedX of -1.
    const Case cases[] = {
        {GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 1, 100},  {GLUT_MIDDLE_BUTTON, GLUT_DOWN, 0, 2, 100},
        {GLUT_RIGHT_BUTTON, GLUT_DOWN, 1, 3, 100}, {3, GLUT_DOWN, 2, 0, 100}, // a wheel step
        {GLUT_LEFT_BUTTON, GLUT_UP, 2, 2, -1},     {GLUT_RIGHT_BUTTON, GLUT_UP, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " state " << c.buttonState);
        prepare();
        eye->mouseMode = c.modeBefore;
        // A position of -1 is not among those sent, so it shows whether the call stored 100 or
        // left the field alone.
        eye->mouseX = eye->mouseY = -1;
        mouseButtonPressed(c.button, c.buttonState, 100, 50);
        EXPECT_EQ(eye->mouseMode, c.modeAfter);
        EXPECT_EQ(eye->mouseX, c.storedX);
        EXPECT_EQ(eye->rotation, 0);
        expectPausedByInput();
    }
}

TEST_F(UserInterfaceTest, DraggingMovesTheCameraAndPauses) {
    struct Case {
        int button, x, y;
        float zoom, tilt, rotation;
    };
    // The presses are at (100, 50). Left: 97 - 100 = -3 px gives a rotation of -3. Middle: 10 px
    // at 0.2 per pixel takes the zoom from -215 to -213. Right: -10 px at 0.5 per pixel takes the
    // tilt from 20 to 15.
    const Case cases[] = {
        {GLUT_LEFT_BUTTON, 97, 50, -215, 20, -3},   // left: 3 px to the left
        {GLUT_MIDDLE_BUTTON, 100, 60, -213, 20, 0}, // middle: 10 px down
        {GLUT_RIGHT_BUTTON, 100, 40, -215, 15, 0},  // right: 10 px up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        prepare();
        mouseButtonPressed(c.button, GLUT_DOWN, 100, 50);
        demo->timer->time = inputTime - 1; // the motion alone must restart the pause
        demo->timeStep();
        demo->timer->time = inputTime;
        mouseMotion(c.x, c.y);
        EXPECT_FLOAT_EQ(eye->zoom, c.zoom);
        EXPECT_FLOAT_EQ(eye->tilt, c.tilt);
        EXPECT_FLOAT_EQ(eye->rotation, c.rotation);
        expectPausedByInput();
    }
}

TEST_F(UserInterfaceTest, PassiveMotionPausesWithoutMovingTheCamera) {
    // After press and release the mode is still the left button's and the stored position (100,
    // 50), so a passive motion mistaken for a drag would show as a rotation.
    mouseButtonPressed(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 50);
    mouseButtonPressed(GLUT_LEFT_BUTTON, GLUT_UP, 100, 50);
    // The pause is moved back to start at 1035. The start at 1040 checked at the end can then come
    // from the passive motion alone and not from the buttons.
    demo->timer->time = 1035;
    demo->enableUserInteraction();
    demo->timer->time = inputTime;
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    mousePassiveMotion(180, 90);

    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(eye->rotation, 0);
    EXPECT_EQ(eye->zoom, -215);
    EXPECT_EQ(eye->tilt, 20);
    EXPECT_EQ(eye->mouseX, 100);
    EXPECT_EQ(eye->mouseY, 50);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(after[i], before[i]) << "model-view element " << i;
    expectPausedByInput();
}

// --- the overlay ----------------------------------------------------------------------------

TEST_F(UserInterfaceTest, TopLineShowsRateLightsStateAndCountdown) {
    struct Case {
        float fps;
        unsigned short lights;
        StateFn state;
        double sinceInput;
        const char *fpsText, *lightsText, *description, *countdown;
    };
    // The rate is cut to a whole number (59.9 gives 59, 55.99 gives 55) while the countdown is
    // rounded: 30 - 29.6 = 0.4 gives 0, and 30 - 12.5 = 17.5 gives 18. The word "lights" stays
    // plural for a count of 1.
    const Case cases[] = {
        {59.9f, 1, state<TradPhongLocal>, 0, "FPS: 59", "1 lights",
         "Traditional shading with Phong illumination and point lights with local influence",
         "Switching in 30 seconds"},
        {0, 0, state<DeferGoochLocal>, 29.6, "FPS: 0", "0 lights",
         "Deferred shading with Gooch illumination and point lights with local influence",
         "Switching in 0 seconds"},
        {1234.5f, 500, state<TradCookTorranceSpot>, 12.5, "FPS: 1234", "500 lights",
         "Traditional shading with Cook-Torrance illumination and spot lights",
         "Switching in 18 seconds"},
        {55.99f, 27, state<DeferBlinnPhongGlobal>, 5, "FPS: 55", "27 lights",
         "Deferred shading with Blinn-Phong illumination and point lights with global influence",
         "Switching in 25 seconds"},
    };
    for (const Case& c : cases) {
        // The pause has to begin at inputTime before the clock moves on, or sinceInput would not
        // count. topLine() reads the timer's fields as set here; it is drawInfo() that refreshes
        // them.
        demo->timer->time = inputTime;
        demo->enableUserInteraction();
        demo->timer->time = inputTime + c.sinceInput;
        demo->timer->fps = c.fps;
        lights->numLights = c.lights;
        lights->shadingState = c.state();
        const UserInterface::TopLine line = ui->topLine();
        EXPECT_EQ(line.fps, c.fpsText);
        EXPECT_EQ(line.lights, c.lightsText);
        EXPECT_EQ(line.description, c.description);
        EXPECT_EQ(line.countdown, c.countdown);
    }
}

TEST_F(UserInterfaceTest, CountdownReadsThirtyRightAfterInputAndRunsInEveryPhase) {
    // 30 - 19.2 = 10.8, shown as 11. The key then opens a pause at this same moment, and the count
    // is back at 30.
    demo->timer->time = inputTime + 10.2; // the add interval, 19.2 s into the cycle
    EXPECT_EQ(ui->topLine().countdown, "Switching in 11 seconds");
    keyPressed('x', 0, 0);
    EXPECT_EQ(ui->topLine().countdown, "Switching in 30 seconds");
}

// The overlay's texts in the windows the program runs in, with the longest descriptions, the
// controls help or the hint, and the inspector's lines of the split view with pass times and the
// light count's legend: inside the window, none meeting another; at 1280 x 720 and above each at
// the position given to it (the top line's and the lower part's the specified ones).
TEST_F(UserInterfaceTest, OverlayTextsStayInsideAndApartAndInPlaceWhereTheyFit) {
    FrameInspector inspector(demo);
    inspector.toggleSplit();
    inspector.togglePassTimes();
    while (inspector.view() != FrameInspector::View::LightCount)
        inspector.nextView();
    UserInterface inspecting(demo, &inspector);
    struct Size {
        int width, height;
        bool specified; // wide and tall enough for the given positions
    };
    const Size sizes[] = {
        {800, 600, false}, {1024, 768, false}, {1280, 720, true}, {1920, 1080, true}};
    ShadingState* const states[] = {
        TradCookTorranceLocal::getPointer()->enableGlobal(),
        TradCookTorranceLocal::getPointer()->enableGlobal()->enableDeferred()};
    const std::vector<UserInterface::OverlayText> top = {
        {-0.97f, 0.94f, ""}, {-0.77f, 0.94f, ""}, {-0.59f, 0.94f, ""}, {0.75f, 0.94f, ""}};
    for (const Size& size : sizes)
        for (ShadingState* state : states)
            for (const bool controls : {false, true})
                for (const bool running : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << size.width << " x " << size.height << ", " << state->description
                                 << (controls ? ", controls" : "")
                                 << (running ? "" : ", demonstration off"));
                    reshapeWindow(size.width, size.height);
                    lights->shadingState = state;
                    pointerControls = controls ? drawControls : drawNoControls;
                    demo->running = running;
                    const std::vector<UserInterface::PlacedText> texts = inspecting.layout();
                    std::vector<UserInterface::OverlayText> given = top;
                    for (const auto& t : inspecting.inspectionLines())
                        given.push_back(t);
                    for (const auto& t :
                         UserInterface::lowerTexts(controls, size.width, size.height))
                        given.push_back(t);
                    ASSERT_EQ(texts.size(), given.size());
                    for (size_t i = 0; i < texts.size(); i++) {
                        const UserInterface::PlacedText& a = texts[i];
                        EXPECT_GE(a.left, 0) << a.text;
                        EXPECT_LE(a.right, size.width) << a.text;
                        EXPECT_GE(a.bottom, 0) << a.text;
                        EXPECT_LE(a.top, size.height) << a.text;
                        for (size_t j = 0; j < i; j++) {
                            const UserInterface::PlacedText& b = texts[j];
                            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.bottom < b.top &&
                                         b.bottom < a.top)
                                << "\"" << a.text << "\" meets \"" << b.text << "\"";
                        }
                        if (size.specified) {
                            EXPECT_EQ(a.x, given[i].x) << a.text;
                            EXPECT_EQ(a.y, given[i].y) << a.text;
                        }
                    }
                }
    demo->running = true;
    reshapeWindow(gltest::kWidth, gltest::kHeight);
    // The overlay of the other tests has no inspector.
    UserInterface restore(demo);
}

// Over a view as bright as the text (pale yellow, the light count's top), with the controls
// help shown: every text's box is darkened, the rest of the view is not, the legend's labels
// included; the split's divider runs from just above the legend to just below the top texts.
TEST_F(UserInterfaceTest, TextsOverABrightViewHaveADarkGroundAndTheDividerStopsShort) {
    FrameInspector inspector(demo);
    inspector.toggleSplit();
    while (inspector.view() != FrameInspector::View::LightCount)
        inspector.nextView();
    UserInterface inspecting(demo, &inspector);
    pointerControls = drawControls;
    reshapeWindow(gltest::kWidth, gltest::kHeight);
    glClearColor(1.0f, 1.0f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    inspecting.drawInfo();
    const std::vector<gltest::Rgba> pixels = gltest::readPixels();
    const std::vector<UserInterface::PlacedText> texts = inspecting.layout();
    const auto at = [&](int x, int y) { return pixels[size_t(y) * gltest::kWidth + x]; };
    const auto paleYellow = [](const gltest::Rgba& p) {
        return p.r > 240 && p.g > 240 && p.b > 140 && p.b < 170;
    };
    const auto white = [](const gltest::Rgba& p) { return p.r == 255 && p.g == 255 && p.b == 255; };
    std::vector<bool> covered(pixels.size(), false);
    int uncovered = 0;
    for (const UserInterface::PlacedText& t : texts)
        for (int y = std::max(t.bottom, 0); y < std::min(t.top, gltest::kHeight); y++)
            for (int x = std::max(t.left, 0); x < std::min(t.right, gltest::kWidth); x++) {
                covered[size_t(y) * gltest::kWidth + x] = true;
                uncovered += paleYellow(at(x, y));
            }
    EXPECT_EQ(uncovered, 0) << "pixels of text boxes left bright";
    const FrameInspector::Region bar = inspector.legendBar();
    const int legendTop = bar.y + bar.height + 36;
    // Outside each text's ground (its box and 3 pixels beside it, 1 above and below), the
    // legend's own ground above the bar and the divider, the view is as it was.
    std::vector<bool> ground(pixels.size(), false);
    const auto mark = [&](int left, int bottom, int right, int top) {
        for (int y = std::max(bottom, 0); y < std::min(top, gltest::kHeight); y++)
            for (int x = std::max(left, 0); x < std::min(right, gltest::kWidth); x++)
                ground[size_t(y) * gltest::kWidth + x] = true;
    };
    for (const UserInterface::PlacedText& t : texts)
        mark(t.left - 3, t.bottom - 1, t.right + 3, t.top + 1);
    mark(bar.x - 12, bar.y + bar.height, bar.x + bar.width + 36, legendTop);
    for (int part = 1; part < FrameInspector::splitParts; part++) {
        const int edge = inspector.splitRegion(part).x;
        mark(edge - 1, 0, edge + 1, gltest::kHeight);
    }
    int darkened = 0;
    for (int y = 0; y < gltest::kHeight; y++)
        for (int x = 0; x < gltest::kWidth; x++)
            darkened += !ground[size_t(y) * gltest::kWidth + x] && !paleYellow(at(x, y));
    // A pixel's worth of rounding at each ground's edges.
    EXPECT_LT(darkened, 200) << "the view is darkened away from the texts";

    // Each divider, between two parts, from the legend up to the lowest top text across it.
    for (int part = 1; part < FrameInspector::splitParts; part++) {
        const int edge = inspector.splitRegion(part).x;
        int lowestTop = gltest::kHeight;
        for (const UserInterface::PlacedText& t : texts)
            if (t.bottom > gltest::kHeight / 2 && t.left - 3 <= edge + 1 && t.right + 3 >= edge - 1)
                lowestTop = std::min(lowestTop, t.bottom);
        EXPECT_LT(lowestTop, gltest::kHeight) << "the top line runs across divider " << part;
        EXPECT_TRUE(white(at(edge, lowestTop - 4)))
            << "divider " << part << " reaches up to the top texts";
        for (int y = lowestTop - 2; y < gltest::kHeight; y++)
            if (!covered[size_t(y) * gltest::kWidth + edge]) {
                EXPECT_FALSE(white(at(edge, y))) << "divider " << part << " at row " << y;
            }
        EXPECT_TRUE(white(at(edge, legendTop + 3)))
            << "divider " << part << " reaches down to the legend";
        for (int y = bar.y; y < legendTop + 2; y++)
            if (!covered[size_t(y) * gltest::kWidth + edge]) {
                EXPECT_FALSE(white(at(edge, y))) << "divider " << part << " at row " << y;
            }
    }
    pointerControls = drawNoControls;
    UserInterface restore(demo);
}

// A rectangle of window pixels, bottom row 0, ends exclusive.
struct Region {
    int x0, y0, x1, y1;
};

// The overlay over a black window, read back. The text is white; between the top line and the
// lower part nothing is drawn.
class OverlayTest : public UserInterfaceTest {
protected:
    // Filled by drawOverlay() and read by whiteIn(), so draw first. Rows run from the bottom up,
    // each kWidth pixels long.
    std::vector<gltest::Rgba> pixels;

    // The frame's transforms and state are in place, as the program draws the overlay.
    void drawOverlay() {
        // drawInfo() refreshes the timer from this clock, so setting timer->time alone would not
        // hold the overlay at inputTime.
        demotest::clockNow = demo->timer->startTime + inputTime;
        reshapeWindow(gltest::kWidth, gltest::kHeight);
        eye->setView();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // A colour other than white, so that white text proves drawInfo() sets its own colour.
        glColor3f(0.2f, 0.4f, 0.6f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui->drawInfo();
        pixels = gltest::readPixels();
    }
    int whiteIn(Region r) const {
        int count = 0;
        for (int y = r.y0; y < r.y1; y++)
            for (int x = r.x0; x < r.x1; x++) {
                const gltest::Rgba& p = pixels[y * gltest::kWidth + x];
                // The comparison counts as 1 or 0.
                count += p.r == 255 && p.g == 255 && p.b == 255;
            }
        return count;
    }
    void TearDown() override {
        // Undoes the depth test that drawOverlay() turns on.
        glDisable(GL_DEPTH_TEST);
        UserInterfaceTest::TearDown();
    }
};

// Where the texts go in a 256 x 144 window (positions in normalised device coordinates).
const Region frameRate{0, 128, 28, 144}, description{54, 128, 200, 144}, middle{0, 66, 256, 128},
    hint{214, 0, 256, 16}, controls{0, 0, 200, 66};

TEST_F(OverlayTest, DrawsWhiteTextWhereTheTextsGo) {
    drawOverlay();
    // One flag gathers the result, so a wrong colour gives one failure and not one for each of the
    // window's 36864 pixels.
    bool onlyBlackOrWhite = true;
    for (const gltest::Rgba& p : pixels) {
        const bool black = p.r == 0 && p.g == 0 && p.b == 0;
        const bool white = p.r == 255 && p.g == 255 && p.b == 255;
        onlyBlackOrWhite &= black || white;
    }
    EXPECT_TRUE(onlyBlackOrWhite) << "the text is not pure white";
    // The counts are loose lower bounds: they show that text is there without fixing its exact
    // shape. The empty regions must have no white pixel at all.
    EXPECT_GT(whiteIn(frameRate), 20);
    EXPECT_GT(whiteIn(description), 100);
    EXPECT_GT(whiteIn(hint), 20);
    EXPECT_EQ(whiteIn(middle), 0);
    EXPECT_EQ(whiteIn(controls), 0);
    if (HasFailure())
        gltest::savePng("overlay", pixels, gltest::kWidth, gltest::kHeight);
}

// The pixels `text` makes in the overlay's font, drawn alone into a cleared window `width`
// pixels wide, as a mask of rows bottom up, cropped to the text.
std::vector<std::vector<bool>> textMask(const std::string& text, int width) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The raster position takes its colour from the current colour when it is set, so the colour
    // must come before glWindowPos2i.
    glColor3f(1, 1, 1);
    // Six rows are left under the baseline for letters that reach below it. Each character then
    // moves the raster position on by its own width.
    glWindowPos2i(0, 6);
    for (char c : text)
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, c);
    const std::vector<gltest::Rgba> drawn = gltest::readPixels(0, 0, width, 24);
    std::vector<std::vector<bool>> mask;
    int right = 0;
    for (int y = 0; y < 24; y++) {
        std::vector<bool> row(size_t(width), false);
        bool any = false;
        for (int x = 0; x < width; x++)
            if (drawn[size_t(y * width + x)].r > 128)
                row[size_t(x)] = any = true, right = std::max(right, x + 1);
        // Blank rows below the text are skipped; once the mask has begun, blank rows are kept, and
        // the loop below takes off those above the text.
        if (any || !mask.empty())
            mask.push_back(row);
    }
    while (!mask.empty() &&
           std::find(mask.back().begin(), mask.back().end(), true) == mask.back().end())
        mask.pop_back();
    // Only the right side is cropped. Column 0 stays the starting raster position, so a blank
    // column before the first letter remains part of the mask.
    for (std::vector<bool>& row : mask)
        row.resize(size_t(right));
    return mask;
}

// Whether the window's top rows hold the mask somewhere, exactly: white where it is set, black
// around it.
bool holds(const std::vector<gltest::Rgba>& pixels, int width, int height,
           const std::vector<std::vector<bool>>& mask) {
    // The mask must not be empty, since front() is read, and the window must be at least 30 rows
    // high, since the search starts at height - 30. For a mask of 12 rows in a window of 360, y0
    // runs from 330 to 348.
    const int h = int(mask.size()), w = int(mask.front().size());
    for (int y0 = height - 30; y0 + h <= height; y0++)
        for (int x0 = 0; x0 + w <= width; x0++) {
            // Both inner loops test this flag, so a position is given up at its first differing
            // pixel.
            bool same = true;
            for (int y = 0; y < h && same; y++)
                for (int x = 0; x < w && same; x++)
                    same = (pixels[size_t((y0 + y) * width + x0 + x)].r > 128) ==
                           mask[size_t(y)][size_t(x)];
            if (same)
                return true;
        }
    return false;
}

// After each switch the top line shows the description of the state now in force, not the
// one before: the whole text found in the drawn overlay, in a window wide enough for it.
TEST_F(OverlayTest, TopLineShowsTheNewStatesDescriptionAfterASwitch) {
    const int width = 1120, height = 360;
    auto resize = [](int w, int h) {
        glutReshapeWindow(w, h);
        // The window system answers a resize through events, so the loop handles them until both
        // sizes match, at most 500 times. The ASSERT after the first call catches a width that
        // never arrived.
        for (int i = 0;
             i < 500 && (glutGet(GLUT_WINDOW_WIDTH) != w || glutGet(GLUT_WINDOW_HEIGHT) != h); i++)
            glutMainLoopEvent();
        glutSwapBuffers(); // the GL takes the new size on the next swap
        reshapeWindow(w, h);
    };
    resize(width, height);
    ASSERT_EQ(glutGet(GLUT_WINDOW_WIDTH), width);
    demotest::clockNow = demo->timer->startTime + inputTime;
    // Each key differs from the choice in force: deferred, Gooch, spot lights, back to
    // traditional, Blinn-Phong, global lights. Reordering the keys can make one a repeat, which
    // the ASSERT_NE below reports.
    for (unsigned char key : {'d', '4', 's', 't', '2', 'g'}) {
        const std::string before = lights->shadingState->description;
        keyPressed(key, 0, 0);
        const std::string now = lights->shadingState->description;
        ASSERT_NE(now, before) << key;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui->drawInfo();
        // The overlay is read back before textMask() runs, because that function clears the same
        // window to draw its text.
        const std::vector<gltest::Rgba> overlay = gltest::readPixels(0, 0, width, height);
        // The message is built only on failure, so the picture is saved only then.
        EXPECT_TRUE(holds(overlay, width, height, textMask(now, width)))
            << key << ": " << now << " "
            << gltest::savePng("overlay-switch", overlay, width, height);
        EXPECT_FALSE(holds(overlay, width, height, textMask(before, width)))
            << key << ": " << before;
    }
    // The other overlay tests index their pixels by kWidth and kHeight, so the window goes back to
    // that size.
    resize(gltest::kWidth, gltest::kHeight);
}

TEST_F(OverlayTest, CShowsTheControlsInTheLowerPart) {
    keyPressed('c', 0, 0);
    drawOverlay();
    EXPECT_GT(whiteIn(controls), 300);
    EXPECT_GT(whiteIn(hint), 20);
    EXPECT_GT(whiteIn(description), 100);
    EXPECT_EQ(whiteIn(middle), 0);
    if (HasFailure())
        gltest::savePng("overlay_controls", pixels, gltest::kWidth, gltest::kHeight);

    // The second press hides the controls again, and the region they filled must be wholly black.
    keyPressed('c', 0, 0);
    drawOverlay();
    EXPECT_EQ(whiteIn(controls), 0);
}

TEST_F(OverlayTest, LeavesTheColourWhiteAndNoProgramInUse) {
    // Blending is switched on to check that drawInfo() leaves it on, as with the depth test, and
    // is switched off again at the end.
    glEnable(GL_BLEND);
    drawOverlay();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1);
    EXPECT_EQ(colour[1], 1);
    EXPECT_EQ(colour[2], 1);
    // Starting from -1, a query that wrote nothing could not pass for the expected 0.
    GLint pipeline = -1, program = -1;
    glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(pipeline, 0);
    EXPECT_EQ(program, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
}

TEST_F(OverlayTest, RefreshesTheTimerAndShowsTheFreshRate) {
    // A measuring window of 0.5 s with 29 frames counted: this frame makes 30.
    Timer* timer = demo->timer;
    // The clock stands 0.5 s after fpsStartTime. drawInfo() counts its own frame, so 30 frames /
    // 0.5 s = 60, and the count starts again from 0.
    demotest::clockNow = timer->startTime + 2000.5;
    timer->fpsStartTime = timer->startTime + 2000;
    timer->frameCount = 29;
    ui->drawInfo();
    EXPECT_EQ(timer->time, 2000.5);
    EXPECT_FLOAT_EQ(timer->fps, 60);
    EXPECT_EQ(timer->frameCount, 0);
    EXPECT_EQ(ui->topLine().fps, "FPS: 60");
}

} // namespace
