// The demonstration: the scene it builds, how it draws it, and the unattended script, driven
// by setting the timer's time and frame rate by hand. One Demonstration (and one
// UserInterface) serves every test of this executable; each test starts from the same state.
#include "Demonstration.h"
#include "DeferBlinnPhongGlobal.h"
#include "DeferGoochSpot.h"
#include "DeferPhongLocal.h"
#include "SceneContent.h"
#include "TradBlinnPhongGlobal.h"
#include "TradBlinnPhongLocal.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceGlobal.h"
#include "TradCookTorranceLocal.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochGlobal.h"
#include "TradGoochLocal.h"
#include "TradGoochSpot.h"
#include "TradPhongGlobal.h"
#include "TradPhongLocal.h"
#include "TradPhongSpot.h"
#include "UserInterface.h"
#include "Window.h"
#include "objloader/ObjLoader.h"

#include "DemonstrationFixture.h"
#include "GlTestEnvironment.h"
#include "SelfTransitionState.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace demotest {

// The clock the timer reads in these tests: it only moves when a test moves it.
double clockNow = 0;
double readFakeClock() { return clockNow; }

// What the constructor left, before any test changed it.
struct Initial {
    unsigned short numObjects, numAlphaObjects, numLights;
    ShadingState* state;
    bool traditional, paused;
    double intervalStartTime, lastRotationTime;
    float zoom, tilt, rotation;
} initial;

Demonstration* demonstration() {
    static Demonstration* demo = [] {
        Timer::readClock = readFakeClock;
        reshapeWindow(gltest::kWidth, gltest::kHeight);
        auto* d = new Demonstration();
        initial = {d->numObjects,
                   d->numAlphaObjects,
                   d->lightTornados->numLights,
                   d->lightTornados->shadingState,
                   d->traditional,
                   d->currentInterval == &Demonstration::intervalUserInteraction,
                   d->intervalStartTime,
                   d->lastRotationTime,
                   d->eye->zoom,
                   d->eye->tilt,
                   d->eye->rotation};
        return d;
    }();
    return demo;
}

UserInterface* userInterface() {
    static UserInterface* ui = new UserInterface(demonstration());
    return ui;
}

// Every test starts here: the whole scene shown, 5 lights, traditional Phong with local
// lights put in force by the script, a pause that began at 1000 s, the start view.
void reset() {
    Demonstration* d = demonstration();
    userInterface();
    d->numObjects = numOpaqueObjects;
    d->numAlphaObjects = numAlphaTestedObjects;
    d->lightTornados->numLights = 5;
    d->lightTornados->shadingState = TradPhongLocal::getPointer();
    d->traditional = true;
    clockNow = 1000;
    d->timer->time = 1000;
    d->timer->fps = 0;
    d->enableUserInteraction();
    d->eye->resetView(-215, 20, 0);
    d->eye->mouseMode = 0;
    pointerControls = drawNoControls;
}

std::string intervalName(const Demonstration* d) {
    if (d->currentInterval == &Demonstration::intervalUserInteraction)
        return "pause";
    if (d->currentInterval == &Demonstration::intervalAnimationAddLights)
        return "add";
    if (d->currentInterval == &Demonstration::intervalAnimationDeleteLights)
        return "delete";
    return "unknown";
}

} // namespace demotest

namespace {

using demotest::intervalName;

class DemonstrationTest : public demotest::SharedDemonstration {
protected:
    // One frame's step of the script at the given time.
    void stepAt(double now) {
        timer->time = now;
        demo->timeStep();
    }
    // The last input came more than 30 s before `at`: the add interval begins at `at`.
    void beginCycleAt(double at) {
        timer->time = at - 31;
        demo->enableUserInteraction();
        stepAt(at);
        ASSERT_EQ(intervalName(demo), "add");
    }
    // A cycle begun at `at` that has just turned to deleting, 20.5 s in, no light added.
    void beginDeletingAt(double at) {
        timer->fps = 0;
        beginCycleAt(at);
        stepAt(at + 20.5);
        ASSERT_EQ(intervalName(demo), "delete");
    }
    Geometry* slot(SceneObjectRef ref) {
        return ref.alphaTested ? demo->alphaObjects[ref.index] : demo->objects[ref.index];
    }
};

// --- the script -----------------------------------------------------------------------------

TEST_F(DemonstrationTest, StartsPausedWithEverythingShown) {
    const demotest::Initial& start = demotest::initial;
    EXPECT_EQ(start.numObjects, 79);
    EXPECT_EQ(start.numAlphaObjects, 8);
    EXPECT_EQ(start.numLights, 5);
    EXPECT_EQ(start.state, TradPhongLocal::getPointer());
    EXPECT_TRUE(start.traditional);
    EXPECT_TRUE(start.paused);
    EXPECT_EQ(start.intervalStartTime, 0);
    EXPECT_EQ(start.lastRotationTime, 0);
    EXPECT_EQ(start.zoom, -215);
    EXPECT_EQ(start.tilt, 20);
    EXPECT_EQ(start.rotation, 0);
}

TEST_F(DemonstrationTest, PauseLastsThirtySecondsAfterTheLastInput) {
    stepAt(1029);
    EXPECT_EQ(intervalName(demo), "pause");
    demo->enableUserInteraction(); // input at 1029 restarts the thirty seconds
    EXPECT_EQ(demo->getSwitchTime(), 30);
    stepAt(1059); // exactly 30 s: not yet
    EXPECT_EQ(intervalName(demo), "pause");
    EXPECT_EQ(demo->getSwitchTime(), 0);
    stepAt(1059.01);
    EXPECT_EQ(intervalName(demo), "add");
    EXPECT_EQ(demo->intervalStartTime, 1059.01);
    EXPECT_EQ(demo->lastStepTime, 1059.01);
    EXPECT_EQ(demo->lastRotationTime, 1059.01);
    EXPECT_EQ(demo->getSwitchTime(), 30);
}

TEST_F(DemonstrationTest, InputWhileDeletingPausesAndTheNextCycleAddsWithTheSameMethod) {
    beginDeletingAt(2000);
    timer->time = 2025;
    demo->enableUserInteraction();
    EXPECT_EQ(intervalName(demo), "pause");
    EXPECT_EQ(demo->getSwitchTime(), 30);
    stepAt(2055.5);
    EXPECT_EQ(intervalName(demo), "add");
    EXPECT_EQ(lights->shadingState, TradPhongLocal::getPointer());
    EXPECT_TRUE(demo->traditional);
}

TEST_F(DemonstrationTest, CameraRestsInThePauseTurnsTenDegreesPerSecondAfterIt) {
    eye->resetView(-150, 40, 33); // where the user left it
    stepAt(1010);
    stepAt(1030);
    EXPECT_EQ(eye->zoom, -150);
    EXPECT_EQ(eye->tilt, 40);
    EXPECT_EQ(eye->rotation, 33);

    stepAt(1030.5); // the pause ends: back to the start view
    EXPECT_EQ(eye->zoom, -215);
    EXPECT_EQ(eye->tilt, 20);
    EXPECT_EQ(eye->rotation, 0);

    // Every frame turns the camera, step or not, in the add and the delete interval.
    const std::pair<double, float> frames[] = {{1030.6, 1}, {1031, 5},   {1031.05, 5.5},
                                               {1051, 205}, {1053, 225}, {1053.1, 226}};
    for (const auto& [now, rotation] : frames) {
        stepAt(now);
        EXPECT_NEAR(eye->rotation, rotation, 1e-3) << "at " << now << " in " << intervalName(demo);
        EXPECT_EQ(eye->zoom, -215);
        EXPECT_EQ(eye->tilt, 20);
    }
    EXPECT_EQ(intervalName(demo), "delete");
}

TEST_F(DemonstrationTest, AddStepDependsOnTheFrameRateAndComesAtMostEveryThirdOfASecond) {
    const float unmeasured = std::numeric_limits<float>::quiet_NaN(); // no rate yet
    const std::pair<float, int> cases[] = {{0, 0},  {55, 0},  {55.5f, 3}, {60, 3},
                                           {99, 5}, {100, 6}, {120, 7},   {unmeasured, 0}};
    for (const auto& [fps, added] : cases) {
        SCOPED_TRACE(testing::Message() << "fps " << fps);
        lights->numLights = 10;
        beginCycleAt(3000);
        timer->fps = fps;
        stepAt(3000.25); // too soon after the cycle began
        EXPECT_EQ(lights->numLights, 10);
        stepAt(3000.35);
        EXPECT_EQ(lights->numLights, 10 + added);
        stepAt(3000.6); // too soon after that step
        EXPECT_EQ(lights->numLights, 10 + added);
        stepAt(3000.7);
        EXPECT_EQ(lights->numLights, 10 + 2 * added);
    }
}

TEST_F(DemonstrationTest, TurnsToDeletingAtAStepMoreThanTwentySecondsIntoTheCycle) {
    beginCycleAt(4000);
    stepAt(4019.9);
    stepAt(4020); // exactly 20 s
    EXPECT_EQ(intervalName(demo), "add");
    EXPECT_EQ(demo->getSwitchTime(), 10); // 10.5 truncated
    stepAt(4020.1);                       // less than 0.3 s after the last step: no step, no change
    EXPECT_EQ(intervalName(demo), "add");
    stepAt(4020.35);
    EXPECT_EQ(intervalName(demo), "delete");
    EXPECT_EQ(demo->intervalStartTime, 4000); // the cycle goes on counting
    EXPECT_EQ(demo->getSwitchTime(), 10);
}

TEST_F(DemonstrationTest, DeleteStepSpreadsTheRemovalOverTheSecondsLeft) {
    struct Case {
        unsigned short lightsBefore;
        double secondsIntoCycle;
        unsigned short lightsAfter;
    };
    const Case cases[] = {
        {105, 25, 85},                              // 100 over 5 s left: 20 per step
        {7, 28, 6},                                 // 2 over 2 s: 1
        {65, 29, 5},                                // 60 over 1 s: all but five at once
        {8, 27, 7},                                 // 3 over 3 s
        {5, 25, 5},                                 // five or fewer: nothing
        {3, 25, 3},     {0, 25, 0}, {30, 29.5, 30}, // 50 would be more than in use: none
        {10, 29.9, 10},                             // 50 again
        {6, 29.5, 4},                               // 2, which are there to delete
        {10, 30, 10},                               // no second left: not finite
        {5, 30, 5},                                 // 0 / 0
        {10, 31, 10},                               // past the end: negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lightsBefore << " lights, " << c.secondsIntoCycle << " s into the cycle");
        demotest::reset();
        beginDeletingAt(5000);
        lights->numLights = c.lightsBefore;
        stepAt(5000 + c.secondsIntoCycle);
        EXPECT_EQ(lights->numLights, c.lightsAfter);
    }
}

TEST_F(DemonstrationTest, DeleteStepsComeAtMostEveryThirdOfASecond) {
    beginDeletingAt(5000);
    lights->numLights = 105;
    stepAt(5020.7); // 0.2 s after the step that turned to deleting
    EXPECT_EQ(lights->numLights, 105);
    stepAt(5025); // 100 over 5 s
    EXPECT_EQ(lights->numLights, 85);
    stepAt(5025.2);
    EXPECT_EQ(lights->numLights, 85);
}

TEST_F(DemonstrationTest, MethodChangesAtAStepMoreThanThirtySecondsIntoTheCycle) {
    // To deferred: model and light kind stay, and no random number is drawn.
    const std::pair<ShadingState* (*)(), ShadingState* (*)()> cases[] = {
        {[]() -> ShadingState* { return TradPhongLocal::getPointer(); },
         []() -> ShadingState* { return DeferPhongLocal::getPointer(); }},
        {[]() -> ShadingState* { return TradGoochSpot::getPointer(); },
         []() -> ShadingState* { return DeferGoochSpot::getPointer(); }},
        {[]() -> ShadingState* { return TradBlinnPhongGlobal::getPointer(); },
         []() -> ShadingState* { return DeferBlinnPhongGlobal::getPointer(); }},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from()->description);
        lights->shadingState = from();
        demo->traditional = true;
        beginDeletingAt(6000);
        stepAt(6030); // exactly 30 s: no change yet
        EXPECT_EQ(lights->shadingState, from());
        srand(5);
        const int next = rand();
        srand(5);
        stepAt(6030.4);
        EXPECT_EQ(lights->shadingState, to());
        EXPECT_FALSE(demo->traditional);
        EXPECT_EQ(intervalName(demo), "add");
        EXPECT_EQ(demo->intervalStartTime, 6030.4);
        EXPECT_EQ(demo->getSwitchTime(), 30);
        EXPECT_EQ(rand(), next) << "a random number was drawn on the way to deferred shading";
    }
}

// On the way back to traditional shading the model and the light kind are drawn at random:
// over many draws every model and every light kind comes up, in every combination, each
// choice from the platform's generator (two numbers a change, the same choice for the same
// numbers).
TEST_F(DemonstrationTest, BackToTraditionalAModelAndALightKindAreDrawnAtRandom) {
    std::map<ShadingState*, int> reached;
    std::map<unsigned, ShadingState*> bySeed;
    for (int run = 0; run < 2; run++)
        for (unsigned seed = 1; seed <= 120; seed++) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            lights->shadingState = DeferGoochSpot::getPointer();
            demo->traditional = false;
            beginDeletingAt(7000);
            srand(seed);
            rand();
            rand();
            const int third = rand();
            srand(seed);
            stepAt(7030.5);
            EXPECT_EQ(rand(), third) << "a change draws two numbers";
            ShadingState* state = lights->shadingState;
            EXPECT_EQ(state->description.rfind("Traditional shading", 0), 0u) << state->description;
            EXPECT_TRUE(demo->traditional);
            EXPECT_EQ(intervalName(demo), "add");
            if (run == 0) {
                reached[state]++;
                bySeed[seed] = state;
            } else {
                EXPECT_EQ(state, bySeed[seed]) << "the same numbers, another choice";
            }
        }
    // 12 traditional states, 120 draws: each comes up, none far more often than its share.
    EXPECT_EQ(reached.size(), 12u);
    for (const auto& [state, times] : reached)
        EXPECT_LE(times, 30) << state->description;
}

TEST_F(DemonstrationTest, TraditionalFlipsEvenWhenTheKeyboardAlreadyChoseTheMethod) {
    keyPressed('d', 0, 0); // the user turns to deferred while the script believes traditional
    ASSERT_EQ(lights->shadingState, DeferPhongLocal::getPointer());
    ASSERT_TRUE(demo->traditional);

    beginDeletingAt(8000);
    stepAt(8030.5); // enableDeferred on a deferred state: the same state
    EXPECT_EQ(lights->shadingState, DeferPhongLocal::getPointer());
    EXPECT_FALSE(demo->traditional);

    stepAt(8050.7); // the next cycle: deleting from 20.2 s on
    EXPECT_EQ(intervalName(demo), "delete");
    stepAt(8061); // and back to traditional shading
    EXPECT_EQ(intervalName(demo), "add");
    EXPECT_TRUE(demo->traditional);
    EXPECT_EQ(lights->shadingState->description.rfind("Traditional shading", 0), 0u)
        << lights->shadingState->description;
}

TEST_F(DemonstrationTest, SwitchTimeCountsDownFromThirty) {
    const std::pair<double, int> readings[] = {{0, 30},  {0.49, 30}, {0.51, 29},
                                               {10, 20}, {29.4, 1},  {29.6, 0}};
    for (const auto& [elapsed, seconds] : readings) {
        timer->time = 1234.56;
        demo->enableUserInteraction();
        timer->time = 1234.56 + elapsed;
        EXPECT_EQ(demo->getSwitchTime(), seconds) << elapsed << " s after input";
    }
}

// --- the scene ------------------------------------------------------------------------------

struct LoadedCounts {
    unsigned int vertices, indices;
};

LoadedCounts countsOf(const std::string& modelFile) {
    static std::map<std::string, LoadedCounts> cache;
    auto found = cache.find(modelFile);
    if (found != cache.end())
        return found->second;
    const std::string path = std::string(sceneDataDirectory) + modelFile;
    ObjModel model;
    EXPECT_TRUE(model.load(path.c_str(), false)) << path;
    return cache[modelFile] = {model.vertexCount, model.indexCount};
}

TEST_F(DemonstrationTest, EveryObjectHoldsItsModelAndTransformInItsSlot) {
    std::set<Geometry*> distinct;
    for (const SceneObject& o : sceneObjects) {
        SCOPED_TRACE(testing::Message() << (o.alphaTested ? "alphaObjects[" : "objects[") << o.index
                                        << "] " << o.modelFile);
        Geometry* g = slot({o.alphaTested, o.index});
        ASSERT_NE(g, nullptr);
        distinct.insert(g);
        const LoadedCounts counts = countsOf(o.modelFile);
        EXPECT_EQ(g->numVertices, counts.vertices);
        EXPECT_EQ(g->numIndices, counts.indices);
        EXPECT_EQ(g->primitiveMode, static_cast<GLenum>(GL_TRIANGLES));
        EXPECT_EQ(g->translation[0], o.x);
        EXPECT_EQ(g->translation[1], o.y);
        EXPECT_EQ(g->translation[2], o.z);
        EXPECT_EQ(g->rotationAngle, o.angle);
        const bool scaled = o.afterwards == SceneObject::Scale;
        const bool turned = o.afterwards == SceneObject::Axis;
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(g->scale[k], scaled ? o.values[k] : o.scale);
            EXPECT_EQ(g->rotationAxis[k], turned ? o.values[k] : (k == 1 ? 1.0f : 0.0f));
        }
    }
    EXPECT_EQ(distinct.size(), 87u);
}

// A few rows written out as the scene's description gives them, independently of the table the
// constructor reads.
TEST_F(DemonstrationTest, SpotChecksOfTheScene) {
    struct Row {
        bool alphaTested;
        int index;
        const char* model;
        float x, y, z, angle;
        float scale[3], axis[3];
    };
    const Row rows[] = {
        {false, 0, "sky.obj", 0, 160, 0, 0, {240, 240, 240}, {0, 1, 0}},
        {false, 1, "ground.obj", 0, 0, 0, 0, {230, 75, 230}, {0, 1, 0}},
        {false, 17, "flowers6.obj", 53, 2.1f, -78, 0, {9.5f, 9.5f, 9.5f}, {1, 1, 0}},
        {false, 45, "bridge.obj", 65, 23.3f, 30, 62, {15, 15, 15}, {0, 1, 0}},
        {false, 55, "treeBark002.obj", -20, 2, -50, 0, {6, 6, 6}, {0, 1, 0}},
        {false, 78, "rat3.obj", 66, 0.8f, 61, 329, {4, 4, 4}, {0, 1, 0}},
        {true, 0, "flowers8.obj", -36, 2.1f, 78, 236, {4, 4, 4}, {0, 1, 0}},
        {true, 6, "logBig.obj", 39.2f, 5, -39, 117, {6.2f, 6.2f, 6.2f}, {-0.2f, 1.16f, 0.04f}},
        {true, 7, "bird2.obj", 4.3f, 23, 29.3f, 276, {2.5f, 2.5f, 2.5f}, {0.12f, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        Geometry* g = slot({row.alphaTested, row.index});
        EXPECT_EQ(g->numIndices, countsOf(row.model).indices);
        EXPECT_EQ(g->translation[0], row.x);
        EXPECT_EQ(g->translation[1], row.y);
        EXPECT_EQ(g->translation[2], row.z);
        EXPECT_EQ(g->rotationAngle, row.angle);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(g->scale[k], row.scale[k]);
            EXPECT_EQ(g->rotationAxis[k], row.axis[k]);
        }
    }
}

TEST_F(DemonstrationTest, ObjectsSharingAnImageShareItsTexture) {
    // Each texture file named by an object is loaded by it, as a new texture; the objects that
    // take an earlier object's texture get its name.
    std::set<GLuint> loaded;
    for (const SceneObject& o : sceneObjects) {
        SCOPED_TRACE(o.modelFile);
        const GLuint texture = slot({o.alphaTested, o.index})->texture;
        EXPECT_TRUE(glIsTexture(texture));
        if (o.textureFile)
            EXPECT_TRUE(loaded.insert(texture).second) << "a texture name came back twice";
        else
            EXPECT_EQ(texture, slot(o.textureOf)->texture);
    }
    // 23 images, one of them loaded twice.
    EXPECT_EQ(loaded.size(), 24u);

    const auto& objects = demo->objects;
    const auto& alphaObjects = demo->alphaObjects;
    EXPECT_NE(objects[43]->texture, objects[56]->texture); // "trees_log_001_col.png" twice
    EXPECT_EQ(alphaObjects[6]->texture, objects[56]->texture);
    EXPECT_EQ(objects[4]->texture, objects[2]->texture);
    EXPECT_EQ(objects[5]->texture, objects[3]->texture);
    EXPECT_NE(objects[2]->texture, objects[3]->texture);
    for (int i = 46; i <= 53; i++)
        EXPECT_EQ(objects[i]->texture, objects[2]->texture) << "stone " << i;
    EXPECT_EQ(alphaObjects[0]->texture, objects[7]->texture);
    EXPECT_EQ(alphaObjects[5]->texture, alphaObjects[3]->texture);
    EXPECT_EQ(alphaObjects[7]->texture, alphaObjects[4]->texture);
    EXPECT_EQ(objects[55]->texture, objects[25]->texture);
}

// The level-0 texels of a texture, as RGBA.
std::vector<unsigned char> texelsOf(GLuint texture) {
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> texels(size_t(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Where the first vertex a mesh draws lands in the window, drawn in an orthographic view of
// the cube -100..100 (feedback mode returns the GL's window coordinates).
std::array<float, 3> firstVertexInWindow(Geometry* g) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    std::vector<GLfloat> feedback(size_t(g->numIndices) * 4 + 16);
    glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    g->draw();
    const GLint values = glRenderMode(GL_RENDER);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // The first polygon: its token, its vertex count, then x, y, z per vertex.
    EXPECT_GE(values, 5);
    EXPECT_EQ(feedback[0], GLfloat(GL_POLYGON_TOKEN));
    return {feedback[2], feedback[3], feedback[4]};
}

// The set-ups called one at a time once the scene stands, with nothing read ahead: each reads
// its own files and makes the same mesh and texture as the scene's object of those files.
TEST_F(DemonstrationTest, SetUpsCalledOneByOneMakeWhatTheSceneMade) {
    struct Case {
        bool fitted, textureFile;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    Geometry* scene = demo->objects[61]; // "apricot.obj", fitted, with its own image
    const std::string model = std::string(sceneDataDirectory) + "apricot.obj";
    const std::string image = std::string(sceneDataDirectory) + "props_pickups_apricot_diff.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fitted " << c.fitted << ", image " << c.textureFile);
        Geometry* g =
            c.fitted ? (c.textureFile ? demo->setup3dModelUnitized(1, 2, 3, 40, 5, model, image)
                                      : demo->setup3dModelUnitized(1, 2, 3, 40, 5, model, 77u))
                     : (c.textureFile ? demo->setup3dModel(1, 2, 3, 40, 5, model, image)
                                      : demo->setup3dModel(1, 2, 3, 40, 5, model, 77u));
        ObjModel expected;
        ASSERT_TRUE(expected.load(model.c_str(), c.fitted));
        ASSERT_EQ(g->numVertices, expected.vertexCount);
        ASSERT_EQ(g->numIndices, expected.indexCount);
        EXPECT_EQ(
            gltest::bufferContents<float>(*g->posBufferPtr, 3 * expected.vertexCount),
            std::vector<float>(expected.positions, expected.positions + 3 * expected.vertexCount));
        EXPECT_EQ(gltest::bufferContents<GLuint>(g->indexBuffer, expected.indexCount,
                                                 GL_ELEMENT_ARRAY_BUFFER),
                  std::vector<GLuint>(expected.indices, expected.indices + expected.indexCount));
        if (c.fitted) {
            EXPECT_EQ(gltest::bufferContents<float>(*g->posBufferPtr, 3 * g->numVertices),
                      gltest::bufferContents<float>(*scene->posBufferPtr, 3 * g->numVertices));
        }
        // The set-up's place, angle (about y) and scale move the vertices: scaled by 5, turned
        // by 40 degrees, moved by (1, 2, 3).
        const float* v = &expected.positions[3 * expected.indices[0]];
        const float angle = 40 * float(M_PI) / 180;
        const float x = 1 + 5 * (v[0] * std::cos(angle) + v[2] * std::sin(angle));
        const float y = 2 + 5 * v[1];
        const float z = 3 + 5 * (-v[0] * std::sin(angle) + v[2] * std::cos(angle));
        const std::array<float, 3> landed = firstVertexInWindow(g);
        EXPECT_NEAR(landed[0], (x + 100) / 200 * gltest::kWidth, 0.01);
        EXPECT_NEAR(landed[1], (y + 100) / 200 * gltest::kHeight, 0.01);
        EXPECT_NEAR(landed[2], (-z / 100 + 1) / 2, 1e-4);
        if (c.textureFile) {
            ASSERT_TRUE(glIsTexture(g->texture));
            EXPECT_NE(g->texture, scene->texture);
            EXPECT_EQ(texelsOf(g->texture), texelsOf(scene->texture));
            GLint wrap = 0, minFilter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
            EXPECT_EQ(wrap, GL_REPEAT);
            EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            EXPECT_EQ(g->texture, 77u);
            g->texture = 0; // not the mesh's to delete
        }
        delete g;
    }
}

TEST_F(DemonstrationTest, HidingRemovesAlphaTestedObjectsFromTheLastThenOpaqueOnesDownToTwo) {
    // Counts after each deleteObject from the full scene, then after each addObject.
    std::vector<std::pair<int, int>> hidden, shown;
    for (int alpha = 7; alpha >= 0; alpha--)
        hidden.push_back({79, alpha});
    for (int opaque = 78; opaque >= 2; opaque--)
        hidden.push_back({opaque, 0});
    hidden.push_back({2, 0}); // sky and ground stay
    for (int opaque = 3; opaque <= 79; opaque++)
        shown.push_back({opaque, 0});
    for (int alpha = 1; alpha <= 8; alpha++)
        shown.push_back({79, alpha});
    shown.push_back({79, 8}); // nothing more to show

    for (size_t k = 0; k < hidden.size(); k++) {
        demo->deleteObject();
        ASSERT_EQ(std::make_pair(int(demo->numObjects), int(demo->numAlphaObjects)), hidden[k])
            << "after " << k + 1 << " deleteObject";
    }
    for (size_t k = 0; k < shown.size(); k++) {
        demo->addObject();
        ASSERT_EQ(std::make_pair(int(demo->numObjects), int(demo->numAlphaObjects)), shown[k])
            << "after " << k + 1 << " addObject";
    }
}

// A shading state that records what the demonstration asks of it.
class RecordingState : public SelfTransitionState {
public:
    std::vector<std::string> calls;
    RecordingState() : SelfTransitionState("recording") {}
    void activate() override { calls.push_back("activate"); }
    void deactivate() override { calls.push_back("deactivate"); }
    void enableTexColor(GLuint texture) override {
        calls.push_back("texture " + std::to_string(texture));
    }
    void disableTexColor() override { calls.push_back("disableTexColor"); }
    void enableAlphaReject(float threshold) override {
        calls.push_back(threshold == 0.52f ? "alpha 0.52" : "alpha other");
    }
    void disableAlphaReject() override { calls.push_back("no alpha"); }
    void setNumLights(unsigned short count) override {
        calls.push_back("lights " + std::to_string(count));
    }
};

TEST_F(DemonstrationTest, DrawsTheShownObjectsInIndexOrderOpaqueFirst) {
    RecordingState recorder;
    lights->shadingState = &recorder;
    lights->numLights = 12;
    auto expectedCalls = [&] {
        std::vector<std::string> calls = {"lights 12", "activate"};
        for (int i = 0; i < demo->numObjects; i++)
            calls.push_back("texture " + std::to_string(demo->objects[i]->texture));
        calls.push_back("alpha 0.52");
        for (int i = 0; i < demo->numAlphaObjects; i++)
            calls.push_back("texture " + std::to_string(demo->alphaObjects[i]->texture));
        calls.push_back("no alpha");
        calls.push_back("deactivate");
        return calls;
    };
    // All shown, some hidden, all hidden that can be.
    for (int hide : {0, 1, 9, 200}) {
        SCOPED_TRACE(testing::Message() << hide << " deleteObject");
        demotest::reset();
        lights->shadingState = &recorder;
        lights->numLights = 12;
        for (int k = 0; k < hide; k++)
            demo->deleteObject();
        recorder.calls.clear();
        demo->draw();
        EXPECT_EQ(recorder.calls, expectedCalls());
    }
    // The last row: sky and ground only.
    EXPECT_EQ(recorder.calls.size(), 7u);
    lights->shadingState = TradPhongLocal::getPointer();
}

// The frame as the program draws it, read back: the scene fills the view under both methods,
// and hiding objects changes what is seen.
TEST_F(DemonstrationTest, DrawsTheSceneFromTheStartView) {
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    reshapeWindow(gltest::kWidth, gltest::kHeight);
    auto frame = [&](ShadingState* state, int hide) {
        demotest::reset();
        lights->shadingState = state;
        for (int k = 0; k < hide; k++)
            demo->deleteObject();
        eye->setView();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        demo->draw();
        return gltest::readPixels();
    };
    auto litShare = [](const std::vector<gltest::Rgba>& pixels) {
        int lit = 0;
        for (const gltest::Rgba& p : pixels)
            lit += p.r + p.g + p.b > 30;
        return double(lit) / pixels.size();
    };
    auto differing = [](const std::vector<gltest::Rgba>& a, const std::vector<gltest::Rgba>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size(); i++)
            count +=
                std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) >
                30;
        return count;
    };
    const auto traditional = frame(TradPhongLocal::getPointer(), 0);
    const auto deferred = frame(DeferPhongLocal::getPointer(), 0);
    const auto bare = frame(TradPhongLocal::getPointer(), 200);
    const bool ok = litShare(traditional) > 0.9 && litShare(deferred) > 0.9 &&
                    differing(traditional, bare) > 200;
    EXPECT_GT(litShare(traditional), 0.9);
    EXPECT_GT(litShare(deferred), 0.9);
    EXPECT_GT(differing(traditional, bare), 200) << "hiding every object changed little";
    if (!ok) {
        gltest::savePng("demo_traditional", traditional, gltest::kWidth, gltest::kHeight);
        gltest::savePng("demo_deferred", deferred, gltest::kWidth, gltest::kHeight);
        gltest::savePng("demo_bare", bare, gltest::kWidth, gltest::kHeight);
    }
    glDisable(GL_DEPTH_TEST);
}

} // namespace
