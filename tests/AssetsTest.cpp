// The generated scene data: every model and image the scene names is there, loads through the
// system's own loaders, and has the alpha its use needs and, for an image, the size of its texel
// budget; the whole scene stays within the triangle budget of a software rasteriser, and what
// the table sets on the ground stands on it.
#include "Assets.h"
#include "SceneContent.h"
#include "TextureImage.h"
#include "objloader/ObjLoader.h"

#include "TempFolder.h"

#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> distinctModels() {
    std::set<std::string> names;
    for (const SceneObject& p : sceneObjects)
        names.insert(p.modelFile);
    return {names.begin(), names.end()};
}

std::vector<std::string> distinctImages() {
    std::set<std::string> names;
    for (const SceneObject& p : sceneObjects)
        names.insert(imageOf(p));
    return {names.begin(), names.end()};
}

// Images drawn with alpha rejection by at least one object.
bool isAlphaTested(const std::string& image) {
    for (const SceneObject& p : sceneObjects)
        if (p.alphaTested && image == imageOf(p))
            return true;
    return false;
}

std::string inDataDirectory(const std::string& name) { return sceneDataDirectory + name; }

// Triangle count of a model, or -1 when it does not load.
long triangleCount(const std::string& file) {
    ObjModel model;
    return model.load(file.c_str(), false) ? long(model.indexCount / 3) : -1;
}

struct Image {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = nullptr;

    explicit Image(const std::string& file) {
        pixels = SOIL_load_image(file.c_str(), &width, &height, &channels, SOIL_LOAD_AUTO);
    }
    Image(const Image&) = delete;
    ~Image() {
        if (pixels != nullptr)
            SOIL_free_image_data(pixels);
    }
};

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

std::string printable(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

TEST(SceneTable, NamesFortyNineModelsAndTwentyThreeImages) {
    // Guards the table itself: the counts the scene description gives.
    int alphaTested = 0, imageLoads = 0;
    // Every slot of both arrays is filled by exactly one row.
    std::vector<int> opaqueSlots(numOpaqueObjects, 0), alphaSlots(numAlphaTestedObjects, 0);
    for (const SceneObject& p : sceneObjects) {
        alphaTested += p.alphaTested;
        imageLoads += (p.textureFile != nullptr);
        std::vector<int>& slots = p.alphaTested ? alphaSlots : opaqueSlots;
        ASSERT_GE(p.index, 0) << p.modelFile;
        ASSERT_LT(p.index, int(slots.size())) << p.modelFile;
        slots[size_t(p.index)]++;
    }
    EXPECT_EQ(opaqueSlots, std::vector<int>(numOpaqueObjects, 1));
    EXPECT_EQ(alphaSlots, std::vector<int>(numAlphaTestedObjects, 1));
    EXPECT_EQ(alphaTested, 8);
    EXPECT_EQ(numSceneObjects - alphaTested, 79);
    EXPECT_EQ(distinctModels().size(), 49u);
    EXPECT_EQ(distinctImages().size(), 23u);
    // One image, the log bark, is loaded by two objects.
    EXPECT_EQ(imageLoads, 24);
}

class SceneModel : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneModel, ExistsAndLoadsWithTriangles) {
    const std::string file = inDataDirectory(GetParam());
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_GT(triangleCount(file), 0) << file;
}

INSTANTIATE_TEST_SUITE_P(Models, SceneModel, ::testing::ValuesIn(distinctModels()), printable);

class SceneImage : public ::testing::TestWithParam<std::string> {};

// The generator's recipe for a file.
const assetgen::ImageAsset* recipeOf(const std::string& file) {
    static const std::vector<assetgen::ImageAsset> recipes = assetgen::imageAssets();
    for (const assetgen::ImageAsset& a : recipes)
        if (a.path == file)
            return &a;
    return nullptr;
}

TEST_P(SceneImage, LoadsAtItsTexelBudgetWithTheAlphaItsUseNeeds) {
    const std::string file = inDataDirectory(GetParam());
    const Image image(file);
    ASSERT_NE(image.pixels, nullptr) << file << ": " << SOIL_last_result();
    const assetgen::ImageAsset* recipe = recipeOf(file);
    ASSERT_NE(recipe, nullptr) << file;
    EXPECT_EQ(image.width, recipe->width);
    EXPECT_EQ(image.height, recipe->height);
    // Mipmapped by the renderer, which decodes only power-of-two images itself.
    EXPECT_TRUE(isPowerOfTwo(image.width) && isPowerOfTwo(image.height))
        << image.width << "x" << image.height;
    if (!isAlphaTested(GetParam())) {
        EXPECT_TRUE(image.channels == 3 || image.channels == 4) << image.channels;
        return;
    }
    ASSERT_EQ(image.channels, 4);
    long cutOut = 0, solid = 0;
    const long count = static_cast<long>(image.width) * image.height;
    for (long i = 0; i < count; ++i) {
        const unsigned char alpha = image.pixels[4 * i + 3];
        cutOut += alpha < 128;
        solid += alpha == 255;
    }
    EXPECT_GT(cutOut, 0) << "no pixel is cut out";
    EXPECT_GT(solid, 0) << "no pixel is fully opaque";
}

INSTANTIATE_TEST_SUITE_P(Images, SceneImage, ::testing::ValuesIn(distinctImages()), printable);

TEST(SceneData, AnImageAveragedDownIsTheMipLevelTheRendererMakesOfIt) {
    // The generator paints an image finer than its budget and averages it down: the renderer
    // then shows, at the budget, the texels it would have sampled of the painting's mip level.
    assetgen::Image painting(32, 16);
    painting.fill({0, 0, 1, 1}, [](float u, float v) {
        const float r = std::fmod(u * 97.3f + v * 31.1f, 1.0f), g = std::fmod(u * v * 53.7f, 1.0f);
        return assetgen::Color{r, g, 1 - r * g, std::fmod(u * 13.9f + r, 1.0f)};
    });
    const testsupport::TempFolder folder("assets_test");
    const std::string& dir = folder.path();
    ASSERT_GT(painting.writePng(dir + "/painting.png", true), 0u);
    ASSERT_GT(painting.reduced(4).writePng(dir + "/reduced.png", true), 0u);
    const TextureImage full = TextureImage::decode((dir + "/painting.png").c_str());
    const TextureImage reduced = TextureImage::decode((dir + "/reduced.png").c_str());
    ASSERT_EQ(full.levels.size(), 6u);
    ASSERT_EQ(reduced.width, 8);
    ASSERT_EQ(reduced.height, 4);
    EXPECT_EQ(reduced.levels[0], full.levels[2]);
}

TEST(SceneData, ParticleSpriteLoadsWithPowerOfTwoSides) {
    const Image image("Source/particle.png");
    ASSERT_NE(image.pixels, nullptr) << SOIL_last_result();
    EXPECT_TRUE(isPowerOfTwo(image.width)) << image.width;
    EXPECT_TRUE(isPowerOfTwo(image.height)) << image.height;
    EXPECT_TRUE(image.channels == 3 || image.channels == 4) << image.channels;
}

TEST(SceneData, WholeSceneStaysWithinTheTriangleBudget) {
    // Every placement is loaded for itself, so a model placed thirteen times counts thirteen
    // times. The software rasteriser pays for each triangle on the main thread.
    long total = 0;
    for (const SceneObject& p : sceneObjects) {
        const long triangles = triangleCount(inDataDirectory(p.modelFile));
        ASSERT_GT(triangles, 0) << p.modelFile;
        total += triangles;
    }
    RecordProperty("SceneTriangles", std::to_string(total));
    EXPECT_LE(total, 50000);
    EXPECT_LE(triangleCount(inDataDirectory("ground.obj")), 12000);
}

TEST(SceneData, EveryModelStaysWithinItsOwnBudget) {
    for (const assetgen::ModelAsset& m : assetgen::modelAssets())
        EXPECT_LE(triangleCount(inDataDirectory(m.name)), long(m.budget)) << m.name;
    EXPECT_LE(triangleCount(inDataDirectory("ground.obj")), long(assetgen::groundBudget));
}

// An object's vertices where the renderer puts them: loaded (and fitted) by the system's
// loader, then scaled, turned about the rotation axis and moved, with the setting applied
// after the set-up.
std::vector<assetgen::Vec3> inWorld(const SceneObject& o) {
    ObjModel model;
    if (!model.load(inDataDirectory(o.modelFile).c_str(), o.fitted))
        return {};
    const bool scaled = o.afterwards == SceneObject::Scale;
    const assetgen::Vec3 scale = scaled ? assetgen::Vec3{o.values[0], o.values[1], o.values[2]}
                                        : assetgen::Vec3{o.scale, o.scale, o.scale};
    const assetgen::Vec3 axis = assetgen::normalize(
        o.afterwards == SceneObject::Axis ? assetgen::Vec3{o.values[0], o.values[1], o.values[2]}
                                          : assetgen::Vec3{0, 1, 0});
    const float a = o.angle * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    std::vector<assetgen::Vec3> out;
    for (unsigned i = 0; i < model.vertexCount; ++i) {
        const float* q = &model.positions[3 * i];
        const assetgen::Vec3 v{q[0] * scale.x, q[1] * scale.y, q[2] * scale.z};
        // Rodrigues' rotation, as glRotatef turns.
        const assetgen::Vec3 turned =
            v * c + assetgen::cross(axis, v) * s + axis * (assetgen::dot(axis, v) * (1 - c));
        out.push_back(turned + assetgen::Vec3{o.x, o.y, o.z});
    }
    return out;
}

// The ground's surface, looked up by the triangle under a point.
class GroundSurface {
public:
    explicit GroundSurface(const SceneObject& ground) : points_(inWorld(ground)) {
        ObjModel model;
        if (!model.load(inDataDirectory(ground.modelFile).c_str(), ground.fitted))
            return;
        for (unsigned t = 0; t + 2 < model.indexCount; t += 3) {
            const Triangle tri{model.indices[t], model.indices[t + 1], model.indices[t + 2]};
            float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
            for (unsigned k : tri) {
                x0 = std::min(x0, points_[k].x), x1 = std::max(x1, points_[k].x);
                z0 = std::min(z0, points_[k].z), z1 = std::max(z1, points_[k].z);
            }
            for (int i = cell(x0); i <= cell(x1); ++i)
                for (int j = cell(z0); j <= cell(z1); ++j)
                    cells_[{i, j}].push_back(tri);
        }
    }

    std::optional<float> heightAt(float x, float z) const {
        auto it = cells_.find({cell(x), cell(z)});
        if (it == cells_.end())
            return std::nullopt;
        for (const Triangle& t : it->second) {
            const assetgen::Vec3 &a = points_[t[0]], &b = points_[t[1]], &c = points_[t[2]];
            const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (det == 0)
                continue;
            const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
            const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
            const float l3 = 1 - l1 - l2;
            if (l1 >= -1e-5f && l2 >= -1e-5f && l3 >= -1e-5f)
                return l1 * a.y + l2 * b.y + l3 * c.y;
        }
        return std::nullopt;
    }

private:
    using Triangle = std::array<unsigned, 3>;
    static int cell(float v) { return static_cast<int>(std::floor(v / 8)); }
    std::vector<assetgen::Vec3> points_;
    std::map<std::pair<int, int>, std::vector<Triangle>> cells_;
};

TEST(SceneData, EveryObjectTheTableSetsOnTheGroundRestsOnIt) {
    // The generator shapes the ground under the table's positions: an object resting on it
    // touches it and is not buried. A position the generator took from anywhere but the table
    // would leave the object floating or sunk.
    std::vector<std::vector<assetgen::Vec3>> objects;
    std::vector<assetgen::Footprint> footprints;
    for (const SceneObject& o : sceneObjects) {
        objects.push_back(inWorld(o));
        ASSERT_FALSE(objects.back().empty()) << o.modelFile;
        assetgen::Footprint f;
        for (const assetgen::Vec3& p : objects.back())
            f.bounds.add(p);
        f.lowest = *std::min_element(
            objects.back().begin(), objects.back().end(),
            [](const assetgen::Vec3& a, const assetgen::Vec3& b) { return a.y < b.y; });
        footprints.push_back(f);
    }
    const GroundSurface ground(sceneObject({false, 1}));
    const std::vector<bool> rests = assetgen::restsOnGround(footprints);
    int resting = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!rests[i])
            continue;
        ++resting;
        const SceneObject& o = sceneObjects[i];
        const assetgen::Footprint& f = footprints[i];
        const float height = f.bounds.max.y - f.bounds.min.y;
        float clearance = 1e9f;
        for (const assetgen::Vec3& p : objects[i]) {
            const std::optional<float> g = ground.heightAt(p.x, p.z);
            ASSERT_TRUE(g.has_value()) << o.modelFile << " reaches beyond the ground";
            clearance = std::min(clearance, p.y - *g);
        }
        const std::string name =
            std::string(o.modelFile) + (o.alphaTested ? " alpha " : " ") + std::to_string(o.index);
        EXPECT_LE(clearance, 0.1f) << name << " floats " << clearance << " above the ground";
        // Plants on a slope may be half buried at their low edge; nothing deeper.
        const float sunk = *ground.heightAt(f.lowest.x, f.lowest.z) - f.lowest.y;
        EXPECT_LE(sunk, 0.5f * height + 0.25f) << name << " is sunk " << sunk << " deep";
    }
    // Nearly everything stands on the ground: all but the sky, the ground, the platforms, the
    // bridge, the crowns, a flying bird and the few things perched on others.
    EXPECT_GE(resting, 70);
}

} // namespace
