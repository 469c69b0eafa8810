// Looking inside a frame: the G-buffer and lighting buffer views against what the CPU knows
// each pixel holds, the light counts against independent counts of what each method pays,
// the split view's halves against the full frames of their methods, and the overlay's lines.
#include "LightingFixture.h"
#include "ReferenceLighting.h"
#include "ReferenceScene.h"
#include "ScopedValue.h"

#include "DeferShader.h"
#include "FrameInspector.h"
#include "ProgramOptions.h"
#include "TiledShader.h"
#include "TradShader.h"
#include "UserInterface.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using lightingreference::PixelSurface;
using lightingreference::ReferenceScene;
using lightingreference::SceneLight;
using lightingtest::LightingFixture;
using lightingtest::stateFor;
using reference::Vec3;
using View = FrameInspector::View;

constexpr int windowWidth = 320, windowHeight = 180;

// The reference scene drawn as the program draws a frame: through the light tornados and their
// current state, sprites included, and looked into by an inspector.
class InspectorTest : public LightingFixture {
protected:
    static void SetUpTestSuite() { setUpSceneInWindow(windowWidth, windowHeight); }

    void SetUp() override {
        LightingFixture::SetUp();
        reference = std::make_unique<ReferenceScene>(width, height);
        inspector = std::make_unique<FrameInspector>(
            lights, [this] { drawFrame(); }, [this](ObjectPass* pass) { drawObjects(pass); });
    }

    void TearDown() override {
        inspector.reset();
        reference.reset();
        LightingFixture::TearDown();
    }

    virtual void drawObjects(ObjectPass* pass) { reference->drawObjects(pass); }
    virtual void setView() { reference->setView(); }

    void drawFrame() {
        setView();
        lights->activate();
        lights->beginPass(FramePass::Objects);
        drawObjects(lights->shadingState);
        lights->endPass(FramePass::Objects);
        lights->deactivate();
    }

    // One frame of `state` with `numLights` lights as the inspector shows it, read back.
    std::vector<gltest::Rgba> show(ShadingState* state, unsigned short numLights) {
        lights->shadingState = state;
        lights->numLights = numLights;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        inspector->drawScene();
        return gltest::readPixels(0, 0, width, height);
    }

    void chooseView(View view) {
        for (int i = 0; i < 8 && inspector->view() != view; i++)
            inspector->nextView();
        ASSERT_EQ(inspector->view(), view);
    }

    std::unique_ptr<ReferenceScene> reference;
    std::unique_ptr<FrameInspector> inspector;
};

int channelDifference(const gltest::Rgba& p, const std::array<double, 3>& expected) {
    const auto level = [](double v) { return int(std::lround(255 * std::clamp(v, 0.0, 1.0))); };
    return std::max({std::abs(p.r - level(expected[0])), std::abs(p.g - level(expected[1])),
                     std::abs(p.b - level(expected[2]))});
}

// A method shows the views it has, in order, then the final image again.
TEST_F(InspectorTest, KeyVStepsThroughTheViewsOfTheMethod) {
    const std::vector<View> deferredViews = {View::SceneColor, View::Position,   View::Normal,
                                             View::Lighting,   View::LightCount, View::Final};
    lights->shadingState = stateFor("PhongLocal", true);
    for (View expected : deferredViews) {
        inspector->nextView();
        EXPECT_EQ(inspector->view(), expected);
    }
    lights->shadingState = stateFor("PhongLocal", false);
    for (View expected : {View::LightCount, View::Final}) {
        inspector->nextView();
        EXPECT_EQ(inspector->view(), expected);
    }
    lights->shadingState = stateFor("PhongLocal", ShadingMethod::Tiled);
    for (View expected : {View::LightCount, View::LightLists, View::Final}) {
        inspector->nextView();
        EXPECT_EQ(inspector->view(), expected);
    }
    // A view the new method lacks shows the final image; the count stays across methods.
    lights->shadingState = stateFor("PhongLocal", true);
    chooseView(View::Normal);
    lights->shadingState = stateFor("PhongLocal", false);
    EXPECT_EQ(inspector->view(), View::Final);
    lights->shadingState = stateFor("PhongLocal", true);
    chooseView(View::LightCount);
    lights->shadingState = stateFor("PhongLocal", false);
    EXPECT_EQ(inspector->view(), View::LightCount);
    // Split, only the views both methods have.
    inspector->toggleSplit();
    EXPECT_EQ(inspector->view(), View::LightCount);
    inspector->nextView();
    EXPECT_EQ(inspector->view(), View::Final);
    inspector->nextView();
    EXPECT_EQ(inspector->view(), View::LightCount);
}

// Each G-buffer view against what the CPU cast for the pixel: the texture's colour, the
// eye-space position over the stated ranges, the normal as n x 0.5 + 0.5, and the lights' sum
// without the ambient term (from the CPU reference) as E / (1 + E), for a model with the plain
// ambient term and Gooch's with its own; then a frame without lights, which leaves the lighting
// buffer as the frame before left it: black everywhere.
TEST_F(InspectorTest, GBufferViewsShowWhatEachPixelHolds) {
    const std::vector<SceneLight> sceneLights = {{{-1, 2, 1}}};
    ReferenceScene::placeLights(sceneLights);
    const std::vector<reference::Light> eyeLights = reference->eyeLights(sceneLights);
    const reference::Material material;
    struct Case {
        View view;
        const char* state;
        IlluminationModel model;
        unsigned short numLights;
    };
    const auto expectation =
        [&](const Case& c, const reference::Surface& s,
            const std::vector<reference::Light>& lit) -> std::array<double, 3> {
        switch (c.view) {
        case View::SceneColor:
            return {s.albedo.x, s.albedo.y, s.albedo.z};
        case View::Position:
            return {s.position.x / (2 * FrameInspector::positionRangeX) + 0.5,
                    s.position.y / (2 * FrameInspector::positionRangeY) + 0.5,
                    (-s.position.z - FrameInspector::nearDepth) /
                        (FrameInspector::farDepth - FrameInspector::nearDepth)};
        case View::Normal:
            return {s.normal.x * 0.5 + 0.5, s.normal.y * 0.5 + 0.5, s.normal.z * 0.5 + 0.5};
        default: {
            const Vec3 e = reference::radiance(c.model, LightKind::Local, s, lit, material) -
                           reference::ambient(c.model, s.albedo, material);
            return {e.x / (1 + e.x), e.y / (1 + e.y), e.z / (1 + e.z)};
        }
        }
    };
    for (const Case& c : {Case{View::SceneColor, "PhongLocal", IlluminationModel::Phong, 1},
                          Case{View::Position, "PhongLocal", IlluminationModel::Phong, 1},
                          Case{View::Normal, "PhongLocal", IlluminationModel::Phong, 1},
                          Case{View::Lighting, "PhongLocal", IlluminationModel::Phong, 1},
                          Case{View::Lighting, "GoochLocal", IlluminationModel::Gooch, 1},
                          Case{View::Lighting, "GoochLocal", IlluminationModel::Gooch, 0},
                          Case{View::Lighting, "PhongLocal", IlluminationModel::Phong, 0}}) {
        ShadingState* state = stateFor(c.state, true);
        lights->shadingState = state;
        chooseView(c.view);
        const std::vector<gltest::Rgba> pixels = show(state, c.numLights);
        const std::vector<reference::Light> lit(eyeLights.begin(), eyeLights.begin() + c.numLights);
        int compared = 0, off = 0, background = 0, lightsOnly = 0, unreached = 0;
        for (size_t i = 0; i < pixels.size(); i++) {
            const PixelSurface& p = reference->pixels[i];
            const bool black = pixels[i].r + pixels[i].g + pixels[i].b == 0;
            if (p.object == PixelSurface::None) {
                background += !black;
                continue;
            }
            if (!p.interior)
                continue;
            compared++;
            const std::array<double, 3> expected = expectation(c, p.surface, lit);
            // Half floats in the G-buffer: a level, and two where a product of them is shown.
            off += channelDifference(pixels[i], expected) > 2;
            if (c.view == View::Lighting) {
                // Lit pixels tell the lights' sum from the sum with the ambient term; the ones
                // the light does not reach must be black, not the ambient term alone.
                const bool reached = expected[0] + expected[1] + expected[2] > 0;
                lightsOnly += reached && channelDifference(pixels[i], expected) <= 2;
                unreached += !reached && !black;
            }
        }
        const std::string what = std::string(FrameInspector::viewName(c.view)) + ", " + c.state +
                                 ", " + std::to_string(c.numLights) + " lights";
        EXPECT_GT(compared, int(pixels.size()) / 2) << what;
        EXPECT_LE(off, compared / 1000)
            << what << ": " << gltest::savePng("view", pixels, width, height);
        EXPECT_EQ(background, 0) << what;
        if (c.view == View::Lighting) {
            EXPECT_EQ(unreached, 0)
                << what << ": " << gltest::savePng("view", pixels, width, height);
            if (c.numLights > 0) {
                EXPECT_GT(lightsOnly, compared / 20) << what << ": the light must reach the view";
            }
        }
    }
}

// Forward shading evaluates every light for every fragment it shades, covered later or not:
// quads in eye space, drawn far, near over the left half, then further still over the right
// half, where the depth test drops them. Left: two fragments a pixel; right: one. After a
// depth pre-pass, one everywhere.
class ForwardCountTest : public InspectorTest {
protected:
    void SetUp() override {
        InspectorTest::SetUp();
        const std::vector<unsigned char> white(4 * 4 * 4, 255);
        texture = gltest::makeRgbaTexture(4, 4, white, GL_NEAREST);
        quads = {quad(-400, 400, -200), quad(-400, 0, -100), quad(0, 400, -300)};
    }
    void TearDown() override {
        for (Geometry* q : quads)
            delete q;
        glDeleteTextures(1, &texture);
        InspectorTest::TearDown();
    }
    void drawObjects(ObjectPass* pass) override {
        Demonstration::drawObjects(pass, quads.data(), int(quads.size()), nullptr, 0);
    }
    void setView() override {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // A quad facing the eye at depth z, from x0 to x1 and over all heights in view.
    Geometry* quad(float x0, float x1, float z) {
        const float p[] = {x0, -400, z, x1, -400, z, x1, 400, z, x0, 400, z};
        const float n[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        const float t[] = {0, 0, 1, 0, 1, 1, 0, 1};
        const GLuint indices[] = {0, 1, 2, 0, 2, 3};
        Geometry* q = new Geometry(4, 6, texture);
        q->setPositions(ThreeComponents, p, GL_STATIC_DRAW);
        q->setNormals(n, GL_STATIC_DRAW);
        q->setTexCoords(TwoComponents, t, GL_STATIC_DRAW);
        q->setIndices(GL_TRIANGLES, indices, GL_STATIC_DRAW);
        return q;
    }

    GLuint texture = 0;
    std::vector<Geometry*> quads;
};

TEST_F(ForwardCountTest, EveryLightForEveryFragmentDrawn) {
    chooseView(View::LightCount);
    // Without the depth pre-pass, then with it, where the near quad's pixels are shaded once.
    for (bool prepass : {false, true})
        for (const char* name : {"PhongLocal", "GoochSpot", "CookTorranceGlobal"})
            for (unsigned short numLights : {0, 7, 500}) {
                const testsupport::ScopedValue<unsigned short> from(
                    TradShader::depthPrepassFromLights, prepass ? 0 : USHRT_MAX);
                show(stateFor(name, false), numLights);
                const std::vector<float> counts =
                    inspector->readLightCounts(ShadingMethod::Traditional);
                ASSERT_EQ(counts.size(), size_t(width) * height);
                int wrong = 0;
                for (int y = 0; y < height; y++)
                    for (int x = 0; x < width; x++) {
                        // The two columns at the middle may belong to either half.
                        if (std::abs(x - width / 2) <= 1)
                            continue;
                        const float expected =
                            float(numLights) * (x < width / 2 && !prepass ? 2 : 1);
                        wrong += counts[size_t(y) * width + x] != expected;
                    }
                EXPECT_EQ(wrong, 0) << name << ", " << numLights << " lights"
                                    << (prepass ? ", depth pre-pass" : "");
            }
}

// Tiled forward shading evaluates the lights of its tile's list for every fragment it shades,
// each pixel once after the pre-pass; the list view shows each tile's list length at all its
// pixels. Global lights are listed for every tile.
TEST_F(ForwardCountTest, TiledCountsTheirTilesListsAndShowTheLists) {
    for (const char* name : {"PhongLocal", "GoochSpot", "CookTorranceGlobal"})
        for (unsigned short numLights : {0, 7, 500}) {
            auto* state = dynamic_cast<TiledShader*>(stateFor(name, ShadingMethod::Tiled));
            ASSERT_NE(state, nullptr);
            for (View view : {View::LightCount, View::LightLists}) {
                chooseView(view);
                show(state, numLights);
                const std::vector<float> counts = inspector->readLightCounts(ShadingMethod::Tiled);
                ASSERT_EQ(counts.size(), size_t(width) * height);
                std::vector<GLuint> listed(size_t(state->tilesX) * state->tilesY);
                glMemoryBarrier(GL_TEXTURE_UPDATE_BARRIER_BIT);
                glBindTexture(GL_TEXTURE_2D, state->tileCountsTex);
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RED_INTEGER, GL_UNSIGNED_INT, listed.data());
                glBindTexture(GL_TEXTURE_2D, 0);
                int wrong = 0, global = 0;
                for (GLuint n : listed)
                    global += n == numLights;
                for (int y = 0; y < height; y++)
                    for (int x = 0; x < width; x++)
                        wrong += counts[size_t(y) * width + x] !=
                                 float(listed[size_t(y / 8) * state->tilesX + x / 8]);
                EXPECT_EQ(wrong, 0)
                    << name << ", " << numLights << " lights, " << FrameInspector::viewName(view);
                if (std::string(name).find("Global") != std::string::npos) {
                    EXPECT_EQ(global, int(listed.size())) << name << ", " << numLights;
                }
            }
        }
}

// The position view over the ranges the program states, at and beyond their ends: strips of
// quads facing the eye at distances before, at, between and past the blue range's ends, each
// pixel against the eye-space point its ray meets.
class PositionViewTest : public ForwardCountTest {
protected:
    static constexpr float distances[] = {60, FrameInspector::nearDepth, 205,
                                          FrameInspector::farDepth, 420};
    static constexpr int strips = int(std::size(distances));

    void SetUp() override {
        ForwardCountTest::SetUp();
        for (Geometry* q : quads)
            delete q;
        quads.clear();
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // Strip i covers the i-th fifth of the screen's width, and all of its height.
        for (int i = 0; i < strips; i++) {
            const float d = distances[i], toEye = d / projection[0];
            quads.push_back(
                quad((-1 + 2.0f * i / strips) * toEye, (-1 + 2.0f * (i + 1) / strips) * toEye, -d));
        }
    }

    float projection[16];
};

TEST_F(PositionViewTest, ColoursFollowTheStatedRanges) {
    lights->shadingState = stateFor("PhongLocal", true);
    chooseView(View::Position);
    const std::vector<gltest::Rgba> pixels = show(lights->shadingState, 1);
    int compared = 0, off = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const double ndcX = (x + 0.5) / width * 2 - 1, ndcY = (y + 0.5) / height * 2 - 1;
            const int strip = int((ndcX + 1) / 2 * strips);
            // Pixels beside a strip's edge may belong to either strip.
            if (std::abs((ndcX + 1) / 2 * strips - std::lround((ndcX + 1) / 2 * strips)) * width /
                    strips <
                1.5)
                continue;
            const double d = distances[strip];
            const std::array<double, 3> expected = {
                ndcX * d / projection[0] / (2 * FrameInspector::positionRangeX) + 0.5,
                ndcY * d / projection[5] / (2 * FrameInspector::positionRangeY) + 0.5,
                (d - FrameInspector::nearDepth) /
                    (FrameInspector::farDepth - FrameInspector::nearDepth)};
            compared++;
            off += channelDifference(pixels[size_t(y) * width + x], expected) > 2;
        }
    EXPECT_GT(compared, width * height * 9 / 10);
    EXPECT_EQ(off, 0) << gltest::savePng("position-view", pixels, width, height);
}

// Deferred shading pays a light only where its primitive passes the depth test: at least
// every light whose reach covers the pixel's surface (the CPU reference says which), none whose
// bounds on screen miss the pixel, and every global light everywhere.
TEST_F(InspectorTest, DeferredCountsTheLightsThatShadeEachPixel) {
    chooseView(View::LightCount);
    std::vector<SceneLight> sceneLights;
    for (int i = 0; i < 12; i++) {
        const double a = i * 0.5;
        sceneLights.push_back({{6 * std::cos(a), 2 + (i % 3) * 3.0, -12 + 6 * std::sin(a)}});
    }
    for (int i = 0; i < 6; i++) // spots higher up, over the floor further away
        sceneLights.push_back({{-16 + 7.0 * i, 10, -30}, {0, -1, 0}, 0.005 * i});
    ReferenceScene::placeLights(sceneLights);
    const std::vector<reference::Light> eyeLights = reference->eyeLights(sceneLights);
    const reference::Material material;

    // The pixels a light's primitive can reach: the screen rectangle around the box of its
    // reach, a tile wider on each side; all of them when part of the box lies behind the eye.
    const auto bounds = [&](const SceneLight& light, double range) {
        std::array<int, 4> box = {width, height, -1, -1};
        for (int corner = 0; corner < 8; corner++) {
            const Vec3 p =
                light.position + Vec3{corner & 1 ? range : -range, corner & 2 ? range : -range,
                                      corner & 4 ? range : -range};
            if (reference->pointToEye(p).z > -1)
                return std::array<int, 4>{0, 0, width, height};
            const std::array<int, 2> at = reference->pixelOf(p);
            box = {std::min(box[0], at[0]), std::min(box[1], at[1]), std::max(box[2], at[0]),
                   std::max(box[3], at[1])};
        }
        const int tile = DeferShader::tileSize;
        return std::array<int, 4>{box[0] - tile, box[1] - tile, box[2] + tile, box[3] + tile};
    };

    struct Case {
        LightKind kind;
        const char* state;
        size_t first, count;
        double range;
    };
    for (const Case& c : {Case{LightKind::Local, "PhongLocal", 0, 12, 15.0},
                          Case{LightKind::Spot, "BlinnPhongSpot", 12, 6, 30.0},
                          Case{LightKind::Global, "GoochGlobal", 0, 18, 0.0}}) {
        // The lights of the case at the front of the light geometry.
        std::vector<SceneLight> inUse(sceneLights.begin() + long(c.first),
                                      sceneLights.begin() + long(c.first + c.count));
        ReferenceScene::placeLights(inUse);
        std::vector<reference::Light> eyeInUse(eyeLights.begin() + long(c.first),
                                               eyeLights.begin() + long(c.first + c.count));
        std::vector<std::array<int, 4>> screen;
        for (const SceneLight& light : inUse)
            screen.push_back(bounds(light, c.range));

        show(stateFor(c.state, true), (unsigned short)c.count);
        const std::vector<float> counts = inspector->readLightCounts(ShadingMethod::Deferred);
        ASSERT_EQ(counts.size(), size_t(width) * height);
        int tooFew = 0, tooMany = 0, reached = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                const size_t i = size_t(y) * width + x;
                const PixelSurface& p = reference->pixels[i];
                if (c.kind == LightKind::Global) {
                    tooFew += counts[i] < float(c.count);
                    tooMany += counts[i] > float(c.count);
                    continue;
                }
                if (!p.interior)
                    continue;
                int inReach = 0, mayReach = 0;
                for (size_t l = 0; l < inUse.size(); l++) {
                    inReach +=
                        reference::reach(c.kind, p.surface.position, eyeInUse[l], material) > 0;
                    const std::array<int, 4>& b = screen[l];
                    mayReach += x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
                }
                reached += inReach > 0;
                tooFew += counts[i] < float(inReach);
                tooMany += counts[i] > float(mayReach);
            }
        EXPECT_EQ(tooFew, 0) << c.state;
        EXPECT_EQ(tooMany, 0) << c.state;
        if (c.kind != LightKind::Global) {
            EXPECT_GT(reached, 100) << c.state << ": the lights must reach the surfaces in view";
        }
    }
}

// The count view's colours: 0 black, and 10 lights on every pixel the ramp's middle stop.
TEST_F(InspectorTest, CountRampIsLogarithmic) {
    chooseView(View::LightCount);
    const FrameInspector::Region bar = inspector->legendBar();
    const auto outsideLegend = [&](int x, int y) {
        return x < bar.x - 1 || x > bar.x + bar.width || y < bar.y - 1 || y > bar.y + bar.height;
    };
    struct Case {
        unsigned short lights;
        std::array<double, 3> colour;
    };
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{10, {0.72, 0.21, 0.33}}}) {
        const std::vector<gltest::Rgba> pixels = show(stateFor("PhongGlobal", true), c.lights);
        int off = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (outsideLegend(x, y))
                    off += channelDifference(pixels[size_t(y) * width + x], c.colour) > 1;
        EXPECT_EQ(off, 0) << c.lights << " lights";
        // The legend runs from the first stop to the last.
        const gltest::Rgba first = pixels[size_t(bar.y + 2) * width + bar.x];
        const gltest::Rgba last = pixels[size_t(bar.y + 2) * width + bar.x + bar.width - 1];
        EXPECT_LE(channelDifference(first, {0, 0, 0}), 2);
        EXPECT_LE(channelDifference(last, {0.99, 0.99, 0.75}), 8);
    }
}

// Each part of the split view is its method's own full frame, pixel for pixel, whatever the
// current state's method; the parts meet at tile edges and cover the window, traditional,
// tiled forward and deferred from the left. Forward and deferred frames of these scenes differ,
// so a part drawn by the wrong one of them shows; the light counts below tell the tiled part
// from the traditional one.
TEST_F(InspectorTest, SplitPartsAreTheFullFramesOfTheirMethods) {
    std::vector<SceneLight> sceneLights;
    for (int i = 0; i < 24; i++)
        sceneLights.push_back({{-12.0 + i, 1.0 + (i % 4), -6.0 - (i % 5) * 3}});
    ReferenceScene::placeLights(sceneLights);
    int x = 0;
    for (int part = 0; part < FrameInspector::splitParts; part++) {
        const FrameInspector::Region r = inspector->splitRegion(part);
        EXPECT_EQ(r.x, x) << part;
        EXPECT_EQ(r.x % 8, 0) << part;
        EXPECT_NEAR(r.width, width / 3, 8) << part;
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.height, height);
        x += r.width;
    }
    EXPECT_EQ(x, width);
    const ShadingMethod methods[] = {ShadingMethod::Traditional, ShadingMethod::Tiled,
                                     ShadingMethod::Deferred};
    for (int part = 0; part < FrameInspector::splitParts; part++)
        EXPECT_EQ(FrameInspector::splitMethod(part), methods[part]);
    for (const char* name : {"PhongLocal", "GoochSpot", "CookTorranceGlobal"}) {
        std::vector<gltest::Rgba> alone[3];
        for (ShadingMethod method : methods)
            alone[int(method)] = show(stateFor(name, method), 24);
        inspector->toggleSplit();
        for (ShadingMethod current : methods) {
            const std::vector<gltest::Rgba> split = show(stateFor(name, current), 24);
            EXPECT_EQ(lights->shadingState, stateFor(name, current)) << "the state in force stays";
            int off[3] = {}, methodsDiffer = 0;
            for (int part = 0; part < FrameInspector::splitParts; part++) {
                const FrameInspector::Region r = inspector->splitRegion(part);
                const std::vector<gltest::Rgba>& expected = alone[int(methods[part])];
                for (int y = 0; y < height; y++)
                    for (int px = r.x; px < r.x + r.width; px++) {
                        const size_t i = size_t(y) * width + px;
                        const auto same = [](const gltest::Rgba& a, const gltest::Rgba& b) {
                            return a.r == b.r && a.g == b.g && a.b == b.b;
                        };
                        off[part] += !same(split[i], expected[i]);
                        methodsDiffer += !same(alone[int(ShadingMethod::Traditional)][i],
                                               alone[int(ShadingMethod::Deferred)][i]);
                    }
            }
            for (int part = 0; part < FrameInspector::splitParts; part++) {
                EXPECT_EQ(off[part], 0) << name << ", part " << part << ": "
                                        << gltest::savePng("split", split, width, height);
            }
            EXPECT_GT(methodsDiffer, 0) << name;
        }
        inspector->toggleSplit();
    }
}

// The overlay says which view is shown, and lists the passes of each method shown with their
// times once a frame has been timed.
TEST_F(InspectorTest, OverlayNamesTheViewAndThePassesOfTheMethod) {
    UserInterface ui(nullptr, inspector.get());
    const auto texts = [&] {
        std::vector<std::string> lines;
        for (const UserInterface::OverlayText& line : ui.inspectionLines())
            lines.push_back(line.text);
        return lines;
    };
    const auto contains = [](const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    lights->shadingState = stateFor("PhongLocal", true);
    EXPECT_TRUE(texts().empty());
    chooseView(View::Normal);
    EXPECT_TRUE(contains(texts(), "View: normal"));
    // The position view's line states the ranges the view program maps.
    chooseView(View::Position);
    EXPECT_EQ(inspector->viewLine(),
              "View: eye-space position (G-buffer): x from -120 to 120 as red, y from -60 to 60 "
              "as green, distance 80 to 330 as blue");
    // The lighting buffer's line: the lights' sum alone, black without lights.
    chooseView(View::Lighting);
    lights->numLights = 3;
    EXPECT_EQ(inspector->viewLine(),
              "View: lighting buffer, the lights' sum without the ambient term, as E / (1 + E)");
    lights->numLights = 0;
    EXPECT_EQ(inspector->viewLine(),
              "View: lighting buffer, the lights' sum without the ambient term: black, no lights");
    chooseView(View::LightCount);
    EXPECT_TRUE(contains(texts(), "View: light count"));
    EXPECT_TRUE(contains(texts(), "1000+")); // the legend's scale
    chooseView(View::Final);

    inspector->togglePassTimes();
    // This software GL's timer queries cannot split a frame; a line says how it measured.
    const size_t note = PassTimer::methodForThisGl() == PassTimer::Method::Finish ? 1 : 0;
    for (int frame = 0; frame < 3; frame++) // timer queries are read a few frames late
        show(stateFor("PhongLocal", true), 3);
    std::vector<std::string> lines = texts();
    ASSERT_EQ(lines.size(), 1 + note);
    EXPECT_EQ(lines[0].rfind("Deferred: objects into the G-buffer ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" ms, lighting "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" ms, sprites "), std::string::npos) << lines[0];
    if (note) {
        EXPECT_NE(lines[1].find("glFinish"), std::string::npos);
    }

    for (int frame = 0; frame < 3; frame++)
        show(stateFor("PhongLocal", false), 3);
    lines = texts();
    ASSERT_EQ(lines.size(), 1 + note);
    EXPECT_EQ(lines[0].rfind("Traditional: objects ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find("lighting"), std::string::npos) << lines[0];

    for (int frame = 0; frame < 3; frame++)
        show(stateFor("PhongLocal", ShadingMethod::Tiled), 3);
    lines = texts();
    ASSERT_EQ(lines.size(), 1 + note);
    EXPECT_EQ(lines[0].rfind("Tiled: depth pre-pass ", 0), 0u) << lines[0];
    for (const char* pass :
         {" ms, tile depths ", " ms, light assignment ", " ms, objects ", " ms, sprites "}) {
        EXPECT_NE(lines[0].find(pass), std::string::npos) << lines[0];
    }

    // Split: each part's method, then its passes one per line.
    inspector->toggleSplit();
    for (int frame = 0; frame < 3; frame++)
        show(stateFor("PhongLocal", false), 3);
    lines = texts();
    const std::vector<std::string> expected = {"Traditional shading",
                                               "objects ",
                                               "sprites ",
                                               "Tiled forward shading",
                                               "depth pre-pass ",
                                               "tile depths ",
                                               "light assignment ",
                                               "objects ",
                                               "sprites ",
                                               "Deferred shading",
                                               "objects into the G-buffer ",
                                               "lighting ",
                                               "sprites "};
    ASSERT_EQ(lines.size(), expected.size() + note);
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
        if (expected[i].back() == ' ') {
            EXPECT_EQ(lines[i].substr(lines[i].size() - 3), " ms") << lines[i];
        }
    }
    // Each part's lines start in its part.
    const std::vector<UserInterface::OverlayText> placed = ui.inspectionLines();
    for (size_t i = 0; i < expected.size(); i++) {
        const int part = i < 3 ? 0 : i < 9 ? 1 : 2;
        const FrameInspector::Region r = inspector->splitRegion(part);
        const float pixel = (placed[i].x + 1) * 0.5f * float(width);
        EXPECT_GT(pixel, float(r.x)) << lines[i];
        EXPECT_LT(pixel, float(r.x + r.width / 4)) << lines[i];
    }
}

// The modes a viewer combines (a view, the split, the pass times) each show what they show
// alone: timing a frame changes none of its pixels, and each part of the split is the frame,
// view and light count of its method alone. With 24 lights, forward frames draw their depth
// pre-pass, as the program's default threshold has them do.
TEST_F(InspectorTest, ModesInCombinationShowWhatEachShowsAlone) {
    std::vector<SceneLight> sceneLights;
    for (int i = 0; i < 24; i++)
        sceneLights.push_back({{-12.0 + i, 1.0 + (i % 4), -6.0 - (i % 5) * 3}});
    ReferenceScene::placeLights(sceneLights);
    const unsigned short numLights = 24;
    ASSERT_GE(numLights, TradShader::depthPrepassFromLights);
    const ShadingMethod methods[] = {ShadingMethod::Traditional, ShadingMethod::Deferred,
                                     ShadingMethod::Tiled};
    // The columns of the split's part that `method` draws.
    const auto columnsOf = [&](ShadingMethod method) {
        for (int part = 0; part < FrameInspector::splitParts; part++)
            if (FrameInspector::splitMethod(part) == method) {
                const FrameInspector::Region r = inspector->splitRegion(part);
                return std::make_pair(r.x, r.x + r.width);
            }
        return std::make_pair(0, 0);
    };
    const auto differing = [&](const std::vector<gltest::Rgba>& actual,
                               const std::vector<gltest::Rgba>& expected, int from, int to) {
        int off = 0;
        for (int y = 0; y < height; y++)
            for (int x = from; x < to; x++) {
                const size_t i = size_t(y) * width + x;
                off += actual[i].r != expected[i].r || actual[i].g != expected[i].g ||
                       actual[i].b != expected[i].b;
            }
        return off;
    };
    const auto countsDiffering = [&](const std::vector<float>& actual,
                                     const std::vector<float>& expected, int from, int to) {
        int off = 0;
        for (int y = 0; y < height; y++)
            for (int x = from; x < to; x++)
                off += actual[size_t(y) * width + x] != expected[size_t(y) * width + x];
        return off;
    };

    for (const char* name : {"PhongLocal", "GoochSpot"}) {
        // Each method alone, untimed: the final image, the light count, and (deferred) a
        // G-buffer view and the lighting buffer, (tiled) the light lists.
        struct Alone {
            std::vector<gltest::Rgba> final, count, normal, lighting, lists;
            std::vector<float> counts;
        } alone[3];
        for (ShadingMethod method : methods) {
            ShadingState* state = stateFor(name, method);
            Alone& a = alone[int(method)];
            lights->shadingState = state;
            a.final = show(state, numLights);
            chooseView(View::LightCount);
            a.count = show(state, numLights);
            a.counts = inspector->readLightCounts(method);
            if (method == ShadingMethod::Deferred) {
                chooseView(View::Normal);
                a.normal = show(state, numLights);
                chooseView(View::Lighting);
                a.lighting = show(state, numLights);
            }
            if (method == ShadingMethod::Tiled) {
                chooseView(View::LightLists);
                a.lists = show(state, numLights);
            }
            chooseView(View::Final);
        }
        // The counts tell the methods apart, so that a part drawn by another shows.
        EXPECT_GT(countsDiffering(alone[0].counts, alone[2].counts, 0, width), 0) << name;
        EXPECT_GT(countsDiffering(alone[1].counts, alone[2].counts, 0, width), 0) << name;

        for (bool timed : {false, true}) {
            if (timed != inspector->passTimesShown())
                inspector->togglePassTimes();
            for (bool split : {false, true}) {
                if (split != inspector->split())
                    inspector->toggleSplit();
                struct Step {
                    View view;
                    ShadingMethod method; // the current state's
                    std::vector<gltest::Rgba> Alone::*image;
                };
                std::vector<Step> steps;
                for (ShadingMethod method : methods) {
                    steps.push_back({View::Final, method, &Alone::final});
                    steps.push_back({View::LightCount, method, &Alone::count});
                }
                if (!split) {
                    steps.push_back({View::Normal, ShadingMethod::Deferred, &Alone::normal});
                    steps.push_back({View::Lighting, ShadingMethod::Deferred, &Alone::lighting});
                    steps.push_back({View::LightLists, ShadingMethod::Tiled, &Alone::lists});
                }
                for (const Step& step : steps) {
                    ShadingState* const state = stateFor(name, step.method);
                    lights->shadingState = state;
                    chooseView(step.view);
                    FramePassObserver* const observer = lights->passObserver;
                    const std::vector<gltest::Rgba> shown = show(state, numLights);
                    const std::string what = std::string(name) + ", " +
                                             FrameInspector::viewName(step.view) +
                                             (split ? ", split" : "") + (timed ? ", timed" : "");
                    EXPECT_EQ(lights->shadingState, state) << what;
                    EXPECT_EQ(lights->passObserver, observer) << what;
                    // Alone, the state's own method fills the window; split, each method its
                    // part, whatever the state's.
                    for (ShadingMethod method : methods) {
                        if (!split && method != step.method)
                            continue;
                        const auto [from, to] =
                            split ? columnsOf(method) : std::make_pair(0, width);
                        EXPECT_EQ(differing(shown, alone[int(method)].*step.image, from, to), 0)
                            << what << ", method " << int(method) << ": "
                            << gltest::savePng("modes", shown, width, height);
                        // The exact counts too: each method's target holds its own.
                        if (step.view == View::LightCount) {
                            EXPECT_EQ(countsDiffering(inspector->readLightCounts(method),
                                                      alone[int(method)].counts, from, to),
                                      0)
                                << what << ", method " << int(method) << " counts";
                        }
                    }
                }
                chooseView(View::Final);
            }
        }
        if (inspector->split())
            inspector->toggleSplit();
        if (inspector->passTimesShown())
            inspector->togglePassTimes();
    }
}

} // namespace

// The command line beyond GLUT's options.
TEST(ProgramOptionsTest, WindowSizeHelpAndRefusals) {
    struct Case {
        std::vector<const char*> args;
        int width, height;
        bool help;
        const char* error; // a part of the message, or null
    };
    const Case cases[] = {
        {{}, 0, 0, false, nullptr},
        {{"--window", "1280x720"}, 1280, 720, false, nullptr},
        {{"--help"}, 0, 0, true, nullptr},
        {{"--window"}, 0, 0, false, "needs a size"},
        {{"--window", "1280"}, 0, 0, false, "not \"1280\""},
        {{"--window", "0x720"}, 0, 0, false, "not \"0x720\""},
        {{"--window", "-5x720"}, 0, 0, false, "not \"-5x720\""},
        {{"--window", "1280x720x3"}, 0, 0, false, "not"},
        {{"--window", "99999x720"}, 0, 0, false, "not"},
        {{"--fullscreen"}, 0, 0, false, "unknown option \"--fullscreen\""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"shading-demo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramOptions options = ProgramOptions::parse(int(argv.size()), argv.data());
        const std::string line = argv.size() > 1 ? argv[1] : "(none)";
        if (c.error) {
            EXPECT_NE(options.error.find(c.error), std::string::npos)
                << line << ": " << options.error;
        } else {
            EXPECT_EQ(options.error, "") << line;
            EXPECT_EQ(options.windowWidth, c.width) << line;
            EXPECT_EQ(options.windowHeight, c.height) << line;
            EXPECT_EQ(options.help, c.help) << line;
        }
    }
    EXPECT_NE(std::string(ProgramOptions::usage()).find("--window WxH"), std::string::npos);
}
