// The control panel on the shared scene, driven through the program's own mouse callbacks with
// real ImGui frames: each choice gives the state its key gives and pauses the script, the
// sliders set the counts through the lights' and the demonstration's own operations, the
// demonstration stays off for as long as it is off, a drag or a wheel step over the panel never
// reaches the camera, and screenshots are the frame without the panel. Hidden, the panel
// leaves the frame as it was; shown, it leaves the GL state as it found it.
#include "ControlPanel.h"
#include "DemonstrationFixture.h"
#include "TempFolder.h"
#include "TradPhongLocal.h"
#include "Window.h"

#include <GL/freeglut.h>
#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

using demotest::intervalName;

constexpr double inputTime = 1040;

class ControlPanelTest : public demotest::SharedDemonstration {
protected:
    ControlPanel* panel = nullptr;

    void SetUp() override {
        SharedDemonstration::SetUp();
        panel = ui->controlPanel();
        demo->running = true;
        // A cycle of the script running, so that any pause shows.
        demotest::clockNow = timer->startTime + 1031;
        timer->updateTime();
        demo->timeStep();
        ASSERT_EQ(intervalName(demo), "add");
        setTime(inputTime);
    }
    void TearDown() override {
        if (panel->shown())
            keyPressed('m', 0, 0);
        demo->running = true;
        reshapeWindow(gltest::kWidth, gltest::kHeight);
        SharedDemonstration::TearDown();
    }

    void setTime(double t) {
        demotest::clockNow = timer->startTime + t;
        timer->updateTime();
    }

    // The window's size as the program sees it. The test window is too small for the panel,
    // which ImGui then clips to it: the tests of input make the program believe in a larger one
    // (and draw no scene, whose targets have the real window's size).
    int width = gltest::kWidth, height = gltest::kHeight;
    void largeWindow() {
        width = 1024;
        height = 768;
    }

    // One frame of the program: the scene, the script's step, the overlay and the panel.
    void frame() {
        reshapeWindow(width, height);
        eye->setView();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (width == gltest::kWidth)
            demo->draw();
        demo->timeStep();
        ui->drawInfo();
        glDisable(GL_DEPTH_TEST);
    }
    void showPanel() {
        keyPressed('m', 0, 0);
        ASSERT_TRUE(panel->shown());
        // ImGui sizes a new window in its first frames, drawing nothing that takes input yet.
        for (int i = 0; i < 3; i++)
            frame();
    }
    // A left click at a point along the widget of `label` (0 its left end, 1 its right), at
    // `clickTime`: the press, its frame half a second later, the release, its frame half a
    // second after that, as a viewer's click spans frames here. A slider acts in the press's
    // frame, the other widgets in the release's: after the mouse events, so that the panel's own
    // pause shows apart from theirs. `pauseAfterPressFrame` is where the pause began then.
    double clickTime = inputTime;
    double pauseAfterPressFrame = 0;
    void click(const std::string& label, float along = 0.5f) {
        const ControlPanel::Rect r = panel->itemRect(label);
        ASSERT_GT(r.width, 0) << label << " is not on the panel";
        const int x = int(r.x + (r.width - 1) * along), y = int(r.y + r.height / 2);
        setTime(clickTime);
        mousePassiveMotion(x, y);
        mouseButtonPressed(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        setTime(clickTime + 0.5);
        frame();
        pauseAfterPressFrame = demo->intervalStartTime;
        setTime(clickTime + 0.75);
        mouseButtonPressed(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        setTime(clickTime + 1);
        frame();
    }
    // The script is paused from the panel's action on: in the release's frame.
    void expectPausedByThePanel() {
        EXPECT_EQ(intervalName(demo), "pause");
        EXPECT_DOUBLE_EQ(demo->intervalStartTime, clickTime + 1);
        EXPECT_DOUBLE_EQ(timer->time, clickTime + 1);
    }
    void runTheScript() { demo->currentInterval = &Demonstration::intervalAnimationAddLights; }
};

TEST_F(ControlPanelTest, EveryChoiceGivesTheStateOfItsKeyAndPauses) {
    struct Case {
        const char* label;
        unsigned char key;
    };
    const Case cases[] = {
        {"deferred", 'd'},     {"traditional", 't'},   {"tiled forward", 'f'}, {"Phong", '1'},
        {"Blinn-Phong", '2'},  {"Cook-Torrance", '3'}, {"Gooch", '4'},         {"local point", 'l'},
        {"global point", 'g'}, {"spot", 's'},
    };
    // From two states apart in every respect, so that each choice changes the state from one.
    ShadingState* const starts[] = {
        TradPhongLocal::getPointer(),
        TradPhongLocal::getPointer()->enableDeferred()->enableGooch()->enableSpot()};
    largeWindow();
    showPanel();
    for (ShadingState* start : starts)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " from " + start->description);
            lights->shadingState = start;
            keyPressed(c.key, 0, 0);
            ShadingState* const byKey = lights->shadingState;
            lights->shadingState = start;
            runTheScript();
            click(c.label);
            EXPECT_EQ(lights->shadingState, byKey);
            expectPausedByThePanel();
        }
}

TEST_F(ControlPanelTest, SlidersSetTheCountsThroughTheirOwners) {
    largeWindow();
    showPanel();
    struct Case {
        const char* slider;
        float along;
        int lights, objects; // after the click
    };
    // The ends, and back up from nothing.
    const Case cases[] = {
        {"lights", 0.0f, 0, 87}, {"lights", 1.0f, 500, 87}, {"lights", 0.0f, 0, 87},
        {"objects", 0.0f, 0, 2}, {"objects", 1.0f, 0, 87},  {"lights", 0.5f, -1, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " at " + std::to_string(c.along));
        runTheScript();
        click(c.slider, c.along);
        if (c.lights >= 0)
            EXPECT_EQ(lights->numLights, c.lights);
        else // the middle of the track: about half of 500
            EXPECT_NEAR(lights->numLights, 250, 10);
        EXPECT_EQ(demo->numObjects + demo->numAlphaObjects, c.objects);
        EXPECT_LE(lights->numLights, lights->maxLights);
        EXPECT_EQ(intervalName(demo), "pause");
        EXPECT_DOUBLE_EQ(pauseAfterPressFrame, clickTime + 0.5) << "paused by the slider";
    }
}

// Off, forty seconds of frames at a rate that would add lights leave the camera, the lights and
// the state as they were; on again, the script takes over at once.
TEST_F(ControlPanelTest, DemonstrationOffStopsTheScriptUntilItIsOnAgain) {
    largeWindow();
    showPanel();
    runTheScript();
    click("scripted demonstration");
    ASSERT_FALSE(demo->running);
    EXPECT_EQ(ui->topLine().countdown, "Demonstration off");
    const float zoom = eye->zoom, tilt = eye->tilt, rotation = eye->rotation;
    const unsigned short numLights = lights->numLights;
    ShadingState* const state = lights->shadingState;
    for (int step = 1; step <= 400; step++) {
        setTime(clickTime + 1 + step * 0.1);
        timer->fps = 100;
        demo->timeStep();
    }
    EXPECT_EQ(eye->zoom, zoom);
    EXPECT_EQ(eye->tilt, tilt);
    EXPECT_EQ(eye->rotation, rotation);
    EXPECT_EQ(lights->numLights, numLights);
    EXPECT_EQ(lights->shadingState, state);

    clickTime = timer->time + 1;
    eye->resetView(-100, 60, 45);
    click("scripted demonstration");
    EXPECT_TRUE(demo->running);
    EXPECT_EQ(intervalName(demo), "add") << "no pause of its own";
    EXPECT_EQ(eye->zoom, Demonstration::startZoom);
    EXPECT_EQ(eye->tilt, Demonstration::startTilt);
}

TEST_F(ControlPanelTest, DragsAndWheelStepsOverThePanelNeverReachTheCamera) {
    largeWindow();
    showPanel();
    const ControlPanel::Rect r = panel->itemRect("reset camera");
    const int x = int(r.x + r.width + 4), y = int(r.y + r.height / 2); // the panel's ground
    ASSERT_TRUE(panel->bounds().contains(x, y));
    const int outsideY = int(panel->bounds().y + panel->bounds().height + 10);
    struct Case {
        int button, fromY;
        float rotation, zoom, tilt; // after a drag of 40 pixels right and 20 down
    };
    const Case cases[] = {
        {GLUT_LEFT_BUTTON, y, 0, -215, 20},      {GLUT_MIDDLE_BUTTON, y, 0, -215, 20},
        {GLUT_RIGHT_BUTTON, y, 0, -215, 20},     {GLUT_LEFT_BUTTON, outsideY, 40, -215, 20},
        {Eye::WheelUp, y, 0, -215, 20},          {Eye::WheelUp, outsideY, 0, -205, 20},
        {Eye::WheelDown, outsideY, 0, -225, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " from y " << c.fromY);
        eye->resetView(-215, 20, 0);
        mouseButtonPressed(c.button, GLUT_DOWN, x, c.fromY);
        frame();
        // Out of the panel on the way.
        for (int i = 1; i <= 4; i++)
            mouseMotion(x + 10 * i, c.fromY + 5 * i);
        mouseButtonPressed(c.button, GLUT_UP, x + 40, c.fromY + 20);
        frame();
        EXPECT_EQ(eye->rotation, c.rotation);
        EXPECT_FLOAT_EQ(eye->zoom, c.zoom);
        EXPECT_FLOAT_EQ(eye->tilt, c.tilt);
        EXPECT_EQ(intervalName(demo), "pause");
    }
}

TEST_F(ControlPanelTest, ResetCameraPutsTheStartViewBackAndPauses) {
    largeWindow();
    showPanel();
    eye->resetView(-100, 60, 45);
    runTheScript();
    click("reset camera");
    EXPECT_EQ(eye->zoom, Demonstration::startZoom);
    EXPECT_EQ(eye->tilt, Demonstration::startTilt);
    EXPECT_EQ(eye->rotation, Demonstration::startRotation);
    expectPausedByThePanel();
}

// The window's colour and depth, bottom row first.
struct Frame {
    std::vector<gltest::Rgba> colour;
    std::vector<float> depth;
};
Frame readFrame() {
    Frame f{gltest::readPixels(), std::vector<float>(size_t(gltest::kWidth) * gltest::kHeight)};
    glReadPixels(0, 0, gltest::kWidth, gltest::kHeight, GL_DEPTH_COMPONENT, GL_FLOAT,
                 f.depth.data());
    return f;
}
bool sameColour(const std::vector<gltest::Rgba>& a, const std::vector<gltest::Rgba>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

// Hidden (never shown yet, or shown and hidden again), the frame is the frame: every pixel's
// colour and depth. Shown, the panel is drawn over it and leaves the depth alone.
TEST_F(ControlPanelTest, HiddenItLeavesTheFrameAsItWas) {
    demo->enableUserInteraction(); // the camera stands still
    frame();
    const Frame before = readFrame();
    showPanel();
    frame();
    const Frame shown = readFrame();
    EXPECT_FALSE(sameColour(shown.colour, before.colour)) << "the panel is drawn";
    EXPECT_EQ(shown.depth, before.depth);
    keyPressed('m', 0, 0);
    frame();
    const Frame after = readFrame();
    EXPECT_TRUE(sameColour(after.colour, before.colour));
    EXPECT_EQ(after.depth, before.depth);
}

// The GL state the panel could touch, read back.
struct GlState {
    GLint program, pipeline, arrayBuffer, elementBuffer, vertexArray, activeTexture, texture2d,
        matrixMode, viewport[4], scissor[4], polygonMode[2], shadeModel, blendSrc, blendDst,
        texEnvMode, clientActiveTexture;
    GLboolean blend, depthTest, scissorTest, cull, texturing, lighting, vertexArray_, colorArray,
        texCoordArray, depthMask;
    GLfloat colour[4], modelView[16], projection[16];
    bool operator==(const GlState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
GlState readGlState() {
    GlState s;
    std::memset(&s, 0, sizeof s);
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &s.pipeline);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.elementBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &s.clientActiveTexture);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture2d);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissor);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.texEnvMode);
    s.blend = glIsEnabled(GL_BLEND);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.texturing = glIsEnabled(GL_TEXTURE_2D);
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.vertexArray_ = glIsEnabled(GL_VERTEX_ARRAY);
    s.colorArray = glIsEnabled(GL_COLOR_ARRAY);
    s.texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    return s;
}

// With a pipeline bound whose vertex stage would throw every vertex out of view, a buffer bound
// behind the arrays and depth testing on, the panel is drawn as without them, and the state is
// given back as it was.
TEST_F(ControlPanelTest, DrawsTheSameWhateverIsBoundAndGivesTheStateBack) {
    showPanel();
    const auto drawPanelOnly = [&] {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        panel->draw();
        return gltest::readPixels();
    };
    const std::vector<gltest::Rgba> plain = drawPanelOnly();

    const char* away = "#version 420 compatibility\n"
                       "out gl_PerVertex { vec4 gl_Position; };\n"
                       "void main() { gl_Position = vec4(3.0, 3.0, 0.0, 1.0); }\n";
    const GLuint program = glCreateShaderProgramv(GL_VERTEX_SHADER, 1, &away);
    GLuint pipeline = 0, buffer = 0;
    glGenProgramPipelines(1, &pipeline);
    glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, program);
    glBindProgramPipeline(pipeline);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 1024, nullptr, GL_STATIC_DRAW);
    glEnable(GL_DEPTH_TEST);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    const GlState before = readGlState();
    const std::vector<gltest::Rgba> bound = drawPanelOnly();
    const GlState after = readGlState();
    EXPECT_TRUE(sameColour(bound, plain)) << "the bound pipeline moved the panel";
    EXPECT_TRUE(after == before);
    EXPECT_EQ(after.pipeline, GLint(pipeline));
    EXPECT_EQ(after.arrayBuffer, GLint(buffer));

    glBindProgramPipeline(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    glDeleteBuffers(1, &buffer);
    glDeleteProgramPipelines(1, &pipeline);
    glDeleteProgram(program);
}

// Key k saves the frame as it is without the panel, as a PNG of the
// window's size under screenshots/, each under a name of its own.
TEST_F(ControlPanelTest, ScreenshotsAreTheFrameWithoutThePanelAndNeverOverwrite) {
    testsupport::TempFolder folder;
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    demo->enableUserInteraction(); // the camera stands still
    frame();
    const std::vector<gltest::Rgba> withoutPanel = gltest::readPixels();
    showPanel();
    keyPressed('k', 0, 0);
    frame();
    const std::string first = panel->lastScreenshot();
    keyPressed('k', 0, 0);
    frame();
    const std::string second = panel->lastScreenshot();
    std::filesystem::current_path(home);

    EXPECT_EQ(first, "screenshots/screenshot-0001.png");
    EXPECT_EQ(second, "screenshots/screenshot-0002.png");
    for (const std::string& name : {first, second}) {
        SCOPED_TRACE(name);
        int width = 0, height = 0, channels = 0;
        unsigned char* png = stbi_load(folder.file(name).c_str(), &width, &height, &channels, 4);
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(width, gltest::kWidth);
        EXPECT_EQ(height, gltest::kHeight);
        // The PNG's rows run top down; every pixel is the frame's without the panel (alpha
        // aside, which the file does not keep).
        int differing = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                const unsigned char* p = png + (size_t(y) * width + x) * 4;
                const gltest::Rgba& q = withoutPanel[size_t(height - 1 - y) * width + x];
                differing += p[0] != q.r || p[1] != q.g || p[2] != q.b;
            }
        EXPECT_EQ(differing, 0);
        stbi_image_free(png);
    }
}

} // namespace
