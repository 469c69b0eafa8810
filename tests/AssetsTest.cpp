// The generated scene data: every model and image the scene names is there, loads through the
// system's own loaders, and has the size and alpha its use needs; the whole scene stays within
// the triangle budget of a software rasteriser.
#include "SceneContent.h"
#include "objloader/ObjLoader.h"

#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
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
    for (const SceneObject& p : sceneObjects) {
        alphaTested += p.alphaTested;
        imageLoads += (p.textureFile != nullptr);
    }
    EXPECT_EQ(numSceneObjects, 87);
    EXPECT_EQ(alphaTested, 8);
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

TEST_P(SceneImage, LoadsAtItsSizeWithTheAlphaItsUseNeeds) {
    const std::string file = inDataDirectory(GetParam());
    const Image image(file);
    ASSERT_NE(image.pixels, nullptr) << file << ": " << SOIL_last_result();
    if (GetParam() == "panorama.png") {
        EXPECT_EQ(image.width, 2048);
        EXPECT_EQ(image.height, 1024);
    } else {
        EXPECT_TRUE(image.width == 512 || image.width == 1024) << image.width;
        EXPECT_EQ(image.height, image.width);
    }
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

TEST(SceneData, ParticleSpriteLoadsWithPowerOfTwoSides) {
    const Image image("Source/particle.png");
    ASSERT_NE(image.pixels, nullptr) << SOIL_last_result();
    EXPECT_TRUE(isPowerOfTwo(image.width)) << image.width;
    EXPECT_TRUE(isPowerOfTwo(image.height)) << image.height;
    EXPECT_TRUE(image.channels == 3 || image.channels == 4) << image.channels;
}

TEST(SceneData, WholeSceneStaysWithinTheTriangleBudget) {
    // Every placement is loaded for itself, so a model placed thirteen times counts thirteen
    // times.
    long total = 0;
    for (const SceneObject& p : sceneObjects) {
        const long triangles = triangleCount(inDataDirectory(p.modelFile));
        ASSERT_GT(triangles, 0) << p.modelFile;
        total += triangles;
    }
    RecordProperty("SceneTriangles", std::to_string(total));
    EXPECT_LE(total, 300000);
}

} // namespace
