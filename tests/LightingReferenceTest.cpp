// Every shading state's pixels against the CPU reference of the lighting (ReferenceLighting.h),
// on a scene whose every pixel the reference can shade: lights in front of the surfaces and
// behind them, at the end of their reach and at the edge of a spot's cone, two lights together,
// and the highlight on the sphere. Forward and deferred frames both come from the shared
// shader code, so comparing them with each other cannot see a wrong term there; the reference
// can.
#include "LightingFixture.h"
#include "ReferenceLighting.h"
#include "ReferenceScene.h"

#include "DeferShader.h"
#include "ShadingStateTable.h"
#include "TradShader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Test names and messages name a state by its class name.
static void PrintTo(const ShadingStateInfo& info, std::ostream* os) { *os << info.name; }

namespace {

using lightingreference::PixelSurface;
using lightingreference::ReferenceScene;
using lightingreference::SceneLight;
using reference::Vec3;

constexpr int windowWidth = 320, windowHeight = 180;

// A pixel agrees with the reference when each of its channels is within `levels` 8-bit levels.
// Of the pixels compared, those away from silhouettes, at most `offShare` may be further off,
// and by no more than `offLevels`.
constexpr int levels = 1;
constexpr double offShare = 0.001;
constexpr int offLevels = 4;

// 8-bit RGB pixels, bottom row first.
using Image = std::vector<std::array<int, 3>>;

Image toImage(const std::vector<gltest::Rgba>& pixels) {
    Image image;
    for (const gltest::Rgba& p : pixels)
        image.push_back({p.r, p.g, p.b});
    return image;
}

std::vector<gltest::Rgba> toRgba(const Image& image) {
    std::vector<gltest::Rgba> pixels;
    for (const auto& p : image)
        pixels.push_back({(unsigned char)p[0], (unsigned char)p[1], (unsigned char)p[2], 255});
    return pixels;
}

// The largest channel difference.
int difference(const std::array<int, 3>& p, const std::array<int, 3>& q) {
    return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
}

// The largest channel by which `p` is brighter than `q`.
int brighter(const std::array<int, 3>& p, const std::array<int, 3>& q) {
    return std::max({p[0] - q[0], p[1] - q[1], p[2] - q[2]});
}

std::string pixelText(const std::array<int, 3>& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
           ")";
}

// The pixels the reference gives the scene with these lights (eye space); without the
// highlights if asked.
Image referenceImage(const ReferenceScene& scene, IlluminationModel model, LightKind kind,
                     const std::vector<reference::Light>& lights, bool highlights = true,
                     const reference::Material& material = {}) {
    Image image(scene.pixels.size(), {0, 0, 0});
    for (size_t i = 0; i < image.size(); i++)
        if (scene.pixels[i].object != PixelSurface::None)
            image[i] = reference::windowPixel(
                model, reference::radiance(model, kind, scene.pixels[i].surface, lights, material,
                                           highlights));
    return image;
}

// What the lights of a case do in the reference, so that the case tests what it says.
enum class Expect {
    Light,                 // they change many pixels
    LightNothing,          // they change none: the frame is the one without lights
    LightFloorInGoochOnly, // from behind the floor: Gooch's cool tone there, nothing otherwise
    LightAtGrazingViews,   // they light floor far away, seen at a grazing angle (N.V < 0.1)
};

// A point on the floor in the first light's cone, at its soft edge or outside it.
struct ConeProbe {
    enum Where { Inside, Edge, Outside };
    const char* name;
    Vec3 point;
    Where where;
};

struct Case {
    const char* name;
    std::vector<SceneLight> lights;
    Expect expect;
    std::vector<ConeProbe> probes;
    size_t leastLit = 0; // the fewest pixels the lights must change, if not the expectation's own
};

// A global light alone lights too little to see: its cases put this many at each place.
constexpr int globalCopies = 24;

std::vector<SceneLight> copies(const std::vector<SceneLight>& lights, int n) {
    std::vector<SceneLight> repeated;
    for (const SceneLight& light : lights)
        repeated.insert(repeated.end(), size_t(n), light);
    return repeated;
}

Vec3 towardsSphere(Vec3 from) { return reference::normalize(ReferenceScene::sphereCentre - from); }

// `lights` as the last of `total` lights, the others too far away to reach anything: the
// lights in use come from the end of the light buffers.
std::vector<SceneLight> atTheEnd(const std::vector<SceneLight>& lights, int total) {
    std::vector<SceneLight> all(size_t(total) - lights.size(), SceneLight{{5000, 5000, 5000}});
    all.insert(all.end(), lights.begin(), lights.end());
    return all;
}

// `n` lights spread around the sphere's axis between `nearest` and `farthest` units from it, at
// heights from `low` to `high`, each adding little: their sum is what shows.
std::vector<SceneLight> spread(int n, double nearest, double farthest, double low, double high) {
    std::vector<SceneLight> lights;
    for (int i = 0; i < n; i++) {
        const double angle = 2.39996 * i, along = std::sqrt((i + 0.5) / n);
        const double r = nearest + (farthest - nearest) * along;
        const double h = low + (high - low) * std::fmod(0.618034 * i, 1.0);
        lights.push_back({{ReferenceScene::sphereCentre.x + r * std::cos(angle), h,
                           ReferenceScene::sphereCentre.z + r * std::sin(angle)},
                          {0, -1, 0},
                          0.03 * std::fmod(0.381966 * i, 1.0)});
    }
    return lights;
}

// The cases of each light kind. The sphere stands on the floor y = 0 at (2, 3, -1), radius 3;
// the camera looks from (0, 7, 12). A spot points straight down unless given a direction; its
// fourth value, 0.01 unless given, makes its cone 0.52 radians wide outside and 0.26 inside.
std::vector<Case> casesOf(LightKind kind) {
    const Vec3 inFront{-4, 3, 5}, aside{3, 4, 6}, highlight{-2, 9, 6}, below{-4, -3, 5};
    const Vec3 spot{-3, 8, 1}, backLight{2, 10, -5};
    switch (kind) {
    case LightKind::Local:
        return {
            {"NoLight", {}, Expect::LightNothing, {}},
            {"InFront", {{inFront}}, Expect::Light, {}},
            {"Highlight", {{highlight}}, Expect::Light, {}},
            {"BackLit", {{backLight}}, Expect::Light, {}},
            {"Behind", {{below}}, Expect::LightFloorInGoochOnly, {}},
            // Straight above the sphere, 15.2 and 13.5 units above its top.
            {"JustOutsideReach", {{{2, 21.2, -1}}}, Expect::LightNothing, {}},
            {"JustInsideReach", {{{2, 19.5, -1}}}, Expect::Light, {}},
            {"TwoLights", {{inFront}, {aside}}, Expect::Light, {}},
            {"HighIndex", atTheEnd({{inFront}}, 264), Expect::Light, {}},
            {"Hundreds", spread(200, 4, 40, 12.5, 14.5), Expect::Light, {}},
            // The floor 65 to 95 units away, just above it and just below it.
            {"Grazing", {{{0, 1, -80}}}, Expect::LightAtGrazingViews, {}},
            {"GrazingFromBelow", {{{0, -0.5, -92}}}, Expect::LightFloorInGoochOnly, {}, 100},
        };
    case LightKind::Spot:
        return {
            {"NoLight", {}, Expect::LightNothing, {}},
            // 8 units above the floor: fully lit to 2.1 units from the axis, dark from 4.6.
            {"InFront",
             {{spot}},
             Expect::Light,
             {{"inside", spot - Vec3{1.9, 8, 0}, ConeProbe::Inside},
              {"at the soft edge", spot - Vec3{3.3, 8, 0}, ConeProbe::Edge},
              {"outside", spot - Vec3{4.8, 8, 0}, ConeProbe::Outside}}},
            {"Highlight", {{highlight, towardsSphere(highlight), 0.03}}, Expect::Light, {}},
            {"BackLit", {{backLight, towardsSphere(backLight), 0.03}}, Expect::Light, {}},
            // Pointing up at the floor from 6 units below it.
            {"Behind", {{{-4, -6, 5}, {0, 1, 0}, 0.03}}, Expect::LightFloorInGoochOnly, {}},
            // Straight above the sphere, 30.3 and 27 units above its top.
            {"JustOutsideReach", {{{2, 36.3, -1}}}, Expect::LightNothing, {}},
            {"JustInsideReach", {{{2, 33, -1}}}, Expect::Light, {}},
            {"TwoLights", {{spot}, {{0, 7, 3}, {0, -1, 0}, 0.02}}, Expect::Light, {}},
            {"HighIndex", atTheEnd({{spot}}, 264), Expect::Light, {}},
            {"Hundreds", spread(200, 4, 45, 27.5, 29.5), Expect::Light, {}},
            {"Grazing",
             {{{0, 6, -95}, reference::normalize({0, -6, 25}), 0.03}},
             Expect::LightAtGrazingViews,
             {}},
            {"GrazingFromBelow",
             {{{0, -0.5, -100}, reference::normalize({0, 0.05, 1}), 0.03}},
             Expect::LightFloorInGoochOnly,
             {},
             100},
        };
    case LightKind::Global:
        return {
            {"NoLight", {}, Expect::LightNothing, {}},
            {"InFront", copies({{inFront}}, globalCopies), Expect::Light, {}},
            {"Highlight", copies({{highlight}}, globalCopies), Expect::Light, {}},
            {"BackLit", copies({{backLight}}, globalCopies), Expect::Light, {}},
            {"Behind", copies({{below}}, globalCopies), Expect::LightFloorInGoochOnly, {}},
            // A global light's reach has no end.
            {"FarAway", copies({{{-40, 30, -60}}}, globalCopies), Expect::Light, {}},
            {"TwoLights", copies({{inFront}, {aside}}, globalCopies), Expect::Light, {}},
            {"HighIndex", atTheEnd(copies({{inFront}}, globalCopies), 264), Expect::Light, {}},
            // Each light far away adds less than an 8-bit level.
            {"Hundreds", spread(200, 55, 65, 10, 50), Expect::Light, {}},
            {"Grazing", copies({{{0, 1, -80}}}, globalCopies), Expect::LightAtGrazingViews, {}},
        };
    }
    return {};
}

Case caseNamed(LightKind kind, const std::string& name) {
    for (const Case& c : casesOf(kind))
        if (name == c.name)
            return c;
    ADD_FAILURE() << "no case " << name;
    return {};
}

class LightingReferenceTest : public lightingtest::LightingFixture {
protected:
    static inline std::unique_ptr<ReferenceScene> scene;

    static void SetUpTestSuite() {
        setUpSceneInWindow(windowWidth, windowHeight);
        scene = std::make_unique<ReferenceScene>(windowWidth, windowHeight);
    }
    static void TearDownTestSuite() { scene.reset(); }

    // The window after a frame of the lights through `state`.
    static Image draw(ShadingState* state, const std::vector<SceneLight>& lights) {
        ReferenceScene::placeLights(lights);
        return toImage(scene->render(state, static_cast<unsigned short>(lights.size())));
    }

    // The pixels on `object` (any object if None) whose colour differs between two images.
    static size_t changed(const Image& a, const Image& b,
                          PixelSurface::Object object = PixelSurface::None) {
        size_t count = 0;
        for (size_t i = 0; i < a.size(); i++)
            count +=
                (object == PixelSurface::None || scene->pixels[i].object == object) && a[i] != b[i];
        return count;
    }
};

// How a frame compares with the reference on the pixels away from silhouettes.
struct Comparison {
    size_t compared = 0, off = 0;
    int worst = 0;
    size_t worstAt = 0;
};

class StateReferenceTest : public LightingReferenceTest,
                           public ::testing::WithParamInterface<ShadingStateInfo> {
protected:
    ShadingState* state() const {
        ShadingState* found =
            LightTornados::getPointer()->shadingStateFactory->find(GetParam().name);
        EXPECT_NE(found, nullptr) << "no state " << GetParam().name;
        return found;
    }

    Image referenceFor(const std::vector<SceneLight>& lights, bool highlights = true,
                       const reference::Material& material = {}) const {
        return referenceImage(*scene, GetParam().model, GetParam().kind, scene->eyeLights(lights),
                              highlights, material);
    }

    // Compares the frame with the reference; on a mismatch, fails saying where and writes both
    // images next to the test output.
    static Comparison expectMatch(const Image& frame, const Image& expected,
                                  const std::string& name) {
        Comparison c;
        for (size_t i = 0; i < frame.size(); i++) {
            if (!scene->pixels[i].interior)
                continue;
            const int d = difference(frame[i], expected[i]);
            c.compared++;
            c.off += d > levels;
            if (d > c.worst)
                c.worst = d, c.worstAt = i;
        }
        const bool matches = c.worst <= offLevels && double(c.off) <= offShare * double(c.compared);
        if (!matches) {
            const std::string images =
                gltest::savePng(name + "-drawn", toRgba(frame), windowWidth, windowHeight) + " " +
                gltest::savePng(name + "-reference", toRgba(expected), windowWidth, windowHeight);
            ADD_FAILURE() << c.off << " of " << c.compared << " pixels differ by more than "
                          << levels << " levels, the worst by " << c.worst << " at ("
                          << c.worstAt % windowWidth << ", " << c.worstAt / windowWidth
                          << "): drawn " << pixelText(frame[c.worstAt]) << ", reference "
                          << pixelText(expected[c.worstAt]) << "; " << images;
        }
        return c;
    }

    // The probe's pixel matches the reference, and the reference puts the probe where the case
    // says: its reach against the reach of the same light turned straight at the point.
    void expectProbe(const ConeProbe& probe, const SceneLight& sceneLight, const Image& frame,
                     const Image& expected) const {
        SCOPED_TRACE(probe.name);
        const reference::Light light = scene->eyeLights({sceneLight})[0];
        reference::Light aimed = light;
        const Vec3 point = scene->pointToEye(probe.point);
        aimed.direction = reference::normalize(point - light.position);
        const reference::Material material;
        const double cone = reference::reach(LightKind::Spot, point, light, material) /
                            reference::reach(LightKind::Spot, point, aimed, material);
        switch (probe.where) {
        case ConeProbe::Inside:
            EXPECT_EQ(cone, 1.0);
            break;
        case ConeProbe::Edge:
            EXPECT_TRUE(cone > 0.1 && cone < 0.9) << "cone " << cone;
            break;
        case ConeProbe::Outside:
            EXPECT_EQ(cone, 0.0);
            break;
        }
        const auto [x, y] = scene->pixelOf(probe.point);
        const size_t i = size_t(y) * windowWidth + size_t(x);
        ASSERT_TRUE(scene->pixels[i].interior);
        EXPECT_LE(difference(frame[i], expected[i]), levels)
            << "at (" << x << ", " << y << "): drawn " << pixelText(frame[i]) << ", reference "
            << pixelText(expected[i]);
    }
};

TEST_P(StateReferenceTest, EveryCaseMatchesTheReference) {
    const ShadingStateInfo info = GetParam();
    const Image unlit = draw(state(), {});
    const Image ambient = referenceFor({});
    int worst = 0;
    for (const Case& c : casesOf(info.kind)) {
        SCOPED_TRACE(c.name);
        const Image frame = draw(state(), c.lights);
        const Image expected = referenceFor(c.lights);
        const Comparison comparison =
            expectMatch(frame, expected, std::string(info.name) + "-" + c.name);
        worst = std::max(worst, comparison.worst);
        const size_t lit = changed(expected, ambient);
        std::printf("[ reference ] %s %s: worst %d, %zu of %zu over %d, %zu lit\n", info.name,
                    c.name, comparison.worst, comparison.off, comparison.compared, levels, lit);

        switch (c.expect) {
        case Expect::Light:
            EXPECT_GE(lit, 300u) << "the lights must light much of the view";
            if (std::string(c.name) == "Hundreds") {
                // Their sum stays below full, where the window's clamp would hide an error.
                size_t full = 0;
                for (const auto& p : expected)
                    full += std::max({p[0], p[1], p[2]}) == 255;
                EXPECT_LE(full, expected.size() / 100) << "pixels at full";
            }
            break;
        case Expect::LightNothing:
            EXPECT_EQ(lit, 0u) << "the reference must light nothing";
            EXPECT_EQ(changed(frame, unlit), 0u) << "a light out of reach adds exactly nothing";
            break;
        case Expect::LightAtGrazingViews: {
            size_t grazing = 0;
            for (size_t i = 0; i < expected.size(); i++) {
                const reference::Surface& surface = scene->pixels[i].surface;
                grazing +=
                    scene->pixels[i].interior && expected[i] != ambient[i] &&
                    reference::dot(surface.normal, reference::normalize(-surface.position)) < 0.1;
            }
            std::printf("[ reference ] %s %s: %zu lit at N.V < 0.1\n", info.name, c.name, grazing);
            EXPECT_GE(grazing, c.leastLit ? c.leastLit : 100u)
                << "the lights must light surfaces seen at a grazing angle";
            break;
        }
        case Expect::LightFloorInGoochOnly:
            if (info.model == IlluminationModel::Gooch) {
                EXPECT_GE(changed(expected, ambient, PixelSurface::Floor),
                          c.leastLit ? c.leastLit : 1000u)
                    << "Gooch's cool tone must reach the floor";
            } else {
                EXPECT_EQ(changed(expected, ambient, PixelSurface::Floor), 0u)
                    << "the reference must leave the floor alone";
                EXPECT_EQ(changed(frame, unlit, PixelSurface::Floor), 0u)
                    << "a light behind the floor adds nothing to it";
            }
            break;
        }
        for (const ConeProbe& probe : c.probes)
            expectProbe(probe, c.lights[0], frame, expected);
    }
    std::printf("[ reference ] %s: worst %d levels\n", info.name, worst);

    // The cases of near lights again on a darker surface: on the usual one, lights near the
    // sphere push the red channel past full, where the window's clamp hides any error in the sum.
    scene->setTexel({64, 56, 48});
    int darkWorst = 0;
    for (const Case& c : casesOf(info.kind)) {
        if (c.expect != Expect::Light || c.lights.size() > size_t(2 * globalCopies))
            continue;
        SCOPED_TRACE(std::string("darker surface, ") + c.name);
        const Image frame = draw(state(), c.lights);
        darkWorst = std::max(darkWorst, expectMatch(frame, referenceFor(c.lights),
                                                    std::string(info.name) + "-dark-" + c.name)
                                            .worst);
    }
    std::printf("[ reference ] %s on the darker surface: worst %d levels\n", info.name, darkWorst);
    scene->setTexel(ReferenceScene::texel);
}

// The highlight on the sphere, lit from the camera's side and from behind: the part of the
// frame above the reference without highlights. Where it is at least half its peak in the
// reference, it must cover as many pixels in the frame, centred on the same point.
TEST_P(StateReferenceTest, HighlightHasTheReferencesPlaceAndSize) {
    for (const char* name : {"Highlight", "BackLit"}) {
        SCOPED_TRACE(name);
        const Case c = caseNamed(GetParam().kind, name);
        const Image frame = draw(state(), c.lights);
        const Image expected = referenceFor(c.lights);
        const Image plain = referenceFor(c.lights, false);

        int peak = 0;
        for (size_t i = 0; i < plain.size(); i++)
            if (scene->pixels[i].object == PixelSurface::Sphere)
                peak = std::max(peak, brighter(expected[i], plain[i]));
        struct Spot {
            size_t area = 0;
            double x = 0, y = 0;
        };
        auto spotOf = [&](const Image& image) {
            Spot s;
            for (size_t i = 0; i < image.size(); i++)
                if (scene->pixels[i].object == PixelSurface::Sphere &&
                    2 * brighter(image[i], plain[i]) >= peak) {
                    s.area++;
                    s.x += double(i % windowWidth);
                    s.y += double(i / windowWidth);
                }
            s.x /= double(std::max<size_t>(s.area, 1));
            s.y /= double(std::max<size_t>(s.area, 1));
            return s;
        };
        const Spot drawn = spotOf(frame), wanted = spotOf(expected);
        std::printf("[ highlight ] %s %s: peak %d levels; %zu pixels around (%.2f, %.2f), "
                    "reference %zu around (%.2f, %.2f)\n",
                    GetParam().name, name, peak, drawn.area, drawn.x, drawn.y, wanted.area,
                    wanted.x, wanted.y);
        EXPECT_GE(peak, 8) << "the highlight must show";
        EXPECT_GE(wanted.area, 10u) << "the reference's highlight must have a size";
        const size_t centre =
            size_t(std::lround(wanted.y)) * windowWidth + size_t(std::lround(wanted.x));
        EXPECT_TRUE(scene->pixels[centre].interior)
            << "the reference's highlight must be centred inside the sphere";
        EXPECT_NEAR(double(drawn.area), double(wanted.area), 2 + 0.1 * double(wanted.area));
        EXPECT_NEAR(drawn.x, wanted.x, 0.5);
        EXPECT_NEAR(drawn.y, wanted.y, 0.5);
    }
}

// Gives a state's objects another material for one scope, through the "material" parameter its
// programs take it by (the forward fragment program's, the G-buffer program's), and puts the
// program's own back at the end.
class ScopedMaterial {
public:
    ScopedMaterial(ShadingState* state, const reference::Material& material) {
        if (auto* forward = dynamic_cast<TradShader*>(state)) {
            param = forward->materialParam;
            spot = forward->tboSpotDirParam != nullptr;
        } else if (auto* deferred = dynamic_cast<DeferShader*>(state)) {
            param = deferred->materialParam;
        }
        EXPECT_NE(param, nullptr) << state->description;
        set(float(material.ambient), float(material.diffuse), float(material.spotEdgeSoftness),
            float(material.exponent));
    }
    ~ScopedMaterial() {
        set(ShadingState::ambientReflectance, ShadingState::diffuseReflectance,
            ShadingState::spotEdgeSoftness, ShadingState::specularExponent);
    }
    ScopedMaterial(const ScopedMaterial&) = delete;
    ScopedMaterial& operator=(const ScopedMaterial&) = delete;

private:
    // The forward point-light states' material carries its own value in the softness's place.
    void set(float ambient, float diffuse, float softness, float exponent) const {
        if (param)
            cgGLSetParameter4f(param, ambient, diffuse,
                               spot ? softness : ShadingState::pointLightSpotEdgeSoftness,
                               exponent);
    }
    CGparameter param = nullptr;
    bool spot = true; // the deferred states' material has a softness for every light kind
};

// The window's depth as the reference scene puts it: each pixel's surface through the
// window's projection, the far plane where nothing was drawn.
std::vector<double> referenceDepth(const ReferenceScene& scene) {
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    std::vector<double> depth(scene.pixels.size(), 1.0);
    for (size_t i = 0; i < depth.size(); i++)
        if (scene.pixels[i].object != PixelSurface::None) {
            const double z = scene.pixels[i].surface.position.z;
            const double clipZ = projection[10] * z + projection[14];
            const double clipW = projection[11] * z + projection[15];
            depth[i] = 0.5 * clipZ / clipW + 0.5;
        }
    return depth;
}

// A material whose ambient reflectance is not a half, where ka and 1 - ka differ, and whose
// other three values are not the usual ones either: each state's pixels still match the reference
// with it, and everything else the frame writes is what the surfaces hold: the window's depth and,
// deferred, all four channels of the G-buffer's three targets.
TEST_P(StateReferenceTest, AnotherMaterialMatchesTheReferenceInAllThePathWrites) {
    reference::Material material;
    material.ambient = 0.3;
    material.diffuse = 0.8;
    material.spotEdgeSoftness = 0.3;
    material.exponent = 24;
    const ScopedMaterial scoped(state(), material);
    const std::vector<double> expectedDepth = referenceDepth(*scene);
    for (const char* name : {"NoLight", "InFront", "TwoLights", "Highlight"}) {
        SCOPED_TRACE(name);
        const Case c = caseNamed(GetParam().kind, name);
        const Image frame = draw(state(), c.lights);
        expectMatch(frame, referenceFor(c.lights, true, material),
                    std::string(GetParam().name) + "-material-" + name);
        // A frame without lights takes another last pass deferred: each frame's depth counts.
        std::vector<float> depth(scene->pixels.size());
        glReadPixels(0, 0, windowWidth, windowHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        size_t depthOff = 0;
        for (size_t i = 0; i < depth.size(); i++) {
            const bool compared =
                scene->pixels[i].interior || scene->pixels[i].object == PixelSurface::None;
            depthOff += compared && std::fabs(depth[i] - expectedDepth[i]) > 1e-5;
        }
        EXPECT_EQ(depthOff, 0u) << "window depth";
    }

    auto* deferred = dynamic_cast<DeferShader*>(state());
    if (!deferred)
        return;
    // Half floats: about three decimal digits.
    auto texels = [](GLuint texture) {
        std::vector<float> values(size_t(windowWidth) * windowHeight * 4);
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
        glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, GL_FLOAT, values.data());
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
        return values;
    };
    const std::vector<float> colour = texels(deferred->sceneColorTex);
    const std::vector<float> position = texels(deferred->scenePosTex);
    const std::vector<float> normal = texels(deferred->sceneNormalTex);
    size_t off[3] = {};
    for (size_t i = 0; i < scene->pixels.size(); i++) {
        const PixelSurface& pixel = scene->pixels[i];
        const float* c = &colour[i * 4];
        const float* p = &position[i * 4];
        const float* n = &normal[i * 4];
        if (pixel.object == PixelSurface::None) {
            // The clear colour, in every target.
            for (const float* t : {c, p, n})
                off[t == c   ? 0
                    : t == p ? 1
                             : 2] += t[0] != 0 || t[1] != 0 || t[2] != 0 || t[3] != 1;
            continue;
        }
        if (!pixel.interior)
            continue;
        const reference::Surface& s = pixel.surface;
        const auto near = [](double a, double b, double within) {
            return std::fabs(a - b) <= within;
        };
        off[0] += !near(c[0], s.albedo.x, 1e-3) || !near(c[1], s.albedo.y, 1e-3) ||
                  !near(c[2], s.albedo.z, 1e-3) || !near(c[3], 1 - material.ambient, 1e-3);
        off[1] += !near(double(p[0]) + p[1], s.position.z, 1e-4 * std::fabs(s.position.z)) ||
                  !near(p[2], material.spotEdgeSoftness, 1e-3) ||
                  !near(p[3], material.exponent, 1e-2);
        off[2] += !near(n[0], s.normal.x, 2e-3) || !near(n[1], s.normal.y, 2e-3) ||
                  !near(n[2], s.normal.z, 2e-3) || !near(n[3], material.diffuse, 1e-3);
    }
    EXPECT_EQ(off[0], 0u) << "G-buffer colour: albedo, 1 - ambient reflectance";
    EXPECT_EQ(off[1], 0u) << "G-buffer position: eye depth, spot softness, exponent";
    EXPECT_EQ(off[2], 0u) << "G-buffer normal: eye-space normal, diffuse reflectance";
}

INSTANTIATE_TEST_SUITE_P(AllStates, StateReferenceTest, ::testing::ValuesIn(shadingStateTable),
                         [](const auto& info) { return std::string(info.param.name); });

// The same light through the four models: every two of them differ on many pixels, with either
// method and light kind.
TEST_F(LightingReferenceTest, TheFourModelsDrawDifferentImages) {
    for (ShadingMethod method : {ShadingMethod::Traditional, ShadingMethod::Deferred})
        for (LightKind kind : lightKinds) {
            const Case c = caseNamed(kind, "Highlight");
            std::vector<Image> frames;
            for (IlluminationModel model : illuminationModels) {
                const char* name = shadingStateTable[shadingStateIndex(method, model, kind)].name;
                frames.push_back(
                    draw(LightTornados::getPointer()->shadingStateFactory->find(name), c.lights));
            }
            for (size_t a = 0; a < frames.size(); a++)
                for (size_t b = a + 1; b < frames.size(); b++) {
                    size_t differing = 0;
                    for (size_t i = 0; i < frames[a].size(); i++)
                        differing += difference(frames[a][i], frames[b][i]) > 2 * levels;
                    EXPECT_GE(differing, 100u) << methodName(method) << " " << kindName(kind)
                                               << ": " << modelName(illuminationModels[a])
                                               << " and " << modelName(illuminationModels[b]);
                }
        }
}

// The reference itself gives the light colours and the pixels of the worked example: a surface
// at (0, 0, -20) facing the eye, albedo (0.6, 0.4, 0.2), lit by light 0 from (3.6, 0, -15.2),
// a spot pointing along (-0.3, 0, -1) with the fourth value 0.01.
TEST(ReferenceLightingTest, GivesTheWorkedExamplesValues) {
    const Vec3 colours[] = {{1.000, 0.558, 0.150}, {0.310, 0.150, 1.000}, {0.238, 1.000, 0.150},
                            {1.000, 0.150, 0.486}, {0.150, 0.734, 1.000}, {0.982, 1.000, 0.150},
                            {0.770, 0.150, 1.000}, {0.150, 1.000, 0.522}, {1.000, 0.274, 0.150},
                            {0.150, 0.274, 1.000}};
    for (int i = 0; i < 10; i++) {
        const Vec3 c = reference::lightColour(i);
        EXPECT_NEAR(c.x, colours[i].x, 5e-4) << "light " << i;
        EXPECT_NEAR(c.y, colours[i].y, 5e-4) << "light " << i;
        EXPECT_NEAR(c.z, colours[i].z, 5e-4) << "light " << i;
    }

    const reference::Surface surface{{0, 0, -20}, {0, 0, 1}, {0.6, 0.4, 0.2}};
    const reference::Light light{{3.6, 0, -15.2}, reference::normalize({-0.3, 0, -1}), 0.01, 0};
    const reference::Material material;
    struct Row {
        LightKind kind;
        IlluminationModel model;
        double reach;
        std::array<int, 3> pixel;
    };
    using K = LightKind;
    using M = IlluminationModel;
    const Row rows[] = {
        {K::Local, M::Phong, 1.1290, {190, 88, 32}},
        {K::Local, M::BlinnPhong, 1.1290, {248, 121, 40}},
        {K::Local, M::CookTorrance, 1.1290, {191, 89, 32}},
        {K::Local, M::Gooch, 1.1290, {165, 104, 57}},
        {K::Global, M::Phong, 0.0558, {54, 37, 25}},
        {K::Global, M::Gooch, 0.0558, {56, 43, 51}},
        {K::Spot, M::Phong, 1.1903, {197, 91, 32}},
        {K::Spot, M::BlinnPhong, 1.1903, {255, 125, 41}},
        {K::Spot, M::CookTorrance, 1.1903, {199, 92, 32}},
        {K::Spot, M::Gooch, 1.1903, {169, 107, 57}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(kindName(row.kind)) + " " + modelName(row.model));
        EXPECT_NEAR(reference::reach(row.kind, surface.position, light, material), row.reach, 1e-4);
        EXPECT_EQ(
            reference::windowPixel(
                row.model, reference::radiance(row.model, row.kind, surface, {light}, material)),
            row.pixel);
    }
}

} // namespace
