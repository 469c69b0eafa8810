// The scene's read-ahead: every file an object names is handed to its set-up with the file's
// own contents, whatever order the set-ups ask in; a file named twice is read once; a file that
// is missing or was never named is told apart from one that was read.
#include "SceneReadAhead.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scene of our own in a fresh folder: the files it names and the objects naming them.
class TestScene {
public:
    explicit TestScene(const std::string& name)
        : directory((fs::path(testing::TempDir()) /
                     ("scene-read-ahead-" + std::to_string(getpid()) + "-" + name))
                        .string() +
                    "/") {
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    ~TestScene() {
        readAhead.reset(); // its workers may still be reading
        fs::remove_all(directory);
    }

    // A triangle whose second corner lies at x = `mark`, so that each file is told by its model.
    const char* writeModel(const std::string& file, int mark) {
        std::ofstream(directory + file) << "v 0 0 0\nv " << mark << " 0 0\nv 0 1 0\nf 1 2 3\n";
        return keep(file);
    }
    // An RGB image of power-of-two sides whose every sample is `mark`.
    const char* writeImage(const std::string& file, int width, int height, unsigned char mark) {
        const std::vector<unsigned char> pixels(size_t(width) * height * 3, mark);
        EXPECT_TRUE(
            stbi_write_png((directory + file).c_str(), width, height, 3, pixels.data(), width * 3));
        return keep(file);
    }
    const char* name(const std::string& file) { return keep(file); }

    // An object of the model, with its own image or, without one, an earlier object's.
    void add(const char* model, const char* image, bool fitted = false) {
        objects.push_back({false,
                           int(objects.size()),
                           model,
                           image,
                           {},
                           fitted,
                           0,
                           0,
                           0,
                           0,
                           1,
                           SceneObject::None,
                           {}});
    }

    std::string path(const std::string& file) const { return directory + file; }
    SceneReadAhead* start() {
        readAhead = std::make_unique<SceneReadAhead>(objects.data(), objects.size(), directory);
        return readAhead.get();
    }

private:
    std::string directory;
    std::deque<std::string> names; // what the objects point at
    std::vector<SceneObject> objects;
    std::unique_ptr<SceneReadAhead> readAhead;

    const char* keep(const std::string& file) { return names.emplace_back(file).c_str(); }
};

float secondCornerX(const ObjModel& model) {
    // The loader keeps the file's corner order for a lone triangle.
    return model.positions[3];
}

TEST(SceneReadAhead, HandsEveryObjectItsOwnFilesInWhateverOrderTheyAreAskedFor) {
    TestScene scene("many");
    constexpr int count = 150;
    for (int i = 0; i < count; i++)
        scene.add(scene.writeModel("model" + std::to_string(i) + ".obj", i + 1),
                  scene.writeImage("image" + std::to_string(i) + ".png", 1 << (i % 4), 1 << (i % 3),
                                   static_cast<unsigned char>(i)));
    SceneReadAhead* readAhead = scene.start();

    // Every other one from the front, then the rest from the back.
    std::vector<int> order;
    for (int i = 0; i < count; i += 2)
        order.push_back(i);
    for (int i = count - 1; i > 0; i -= 2)
        order.push_back(i);
    ASSERT_EQ(order.size(), size_t(count));
    for (int i : order) {
        SCOPED_TRACE(i);
        const ObjModel* model =
            readAhead->model(scene.path("model" + std::to_string(i) + ".obj"), false);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->vertexCount, 3u);
        EXPECT_EQ(secondCornerX(*model), float(i + 1));
        const TextureImage* image =
            readAhead->image(scene.path("image" + std::to_string(i) + ".png"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 1 << (i % 4));
        EXPECT_EQ(image->height, 1 << (i % 3));
        EXPECT_EQ(image->channels, 3);
        EXPECT_EQ(image->levels.front().front(), i);
        EXPECT_EQ(image->levels.back().front(), i); // the mipmaps come with it
    }
}

TEST(SceneReadAhead, ReadsAFileThatSeveralObjectsNameOnceButFittedAndUnfittedApart) {
    TestScene scene("shared");
    const char* model = scene.writeModel("shared.obj", 6);
    const char* image = scene.writeImage("shared.png", 4, 4, 200);
    scene.add(model, image);
    scene.add(model, nullptr); // takes the first object's texture
    scene.add(model, image);
    scene.add(model, nullptr, true);
    SceneReadAhead* readAhead = scene.start();

    const ObjModel* asIs = readAhead->model(scene.path("shared.obj"), false);
    const ObjModel* fitted = readAhead->model(scene.path("shared.obj"), true);
    ASSERT_NE(asIs, nullptr);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(readAhead->model(scene.path("shared.obj"), false), asIs);
    EXPECT_EQ(secondCornerX(*asIs), 6);
    // Fitted: the bounding box (6 x 1) centred and scaled to a half-diagonal of 2.
    EXPECT_FLOAT_EQ(secondCornerX(*fitted), 2 * 3 / std::sqrt(3.0f * 3 + 0.5f * 0.5f));

    const TextureImage* decoded = readAhead->image(scene.path("shared.png"));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(readAhead->image(scene.path("shared.png")), decoded);
    EXPECT_EQ(decoded->levels.size(), 3u);
}

TEST(SceneReadAhead, TellsMissingAndUnnamedFilesFromReadOnes) {
    TestScene scene("missing");
    const char* good = scene.writeModel("good.obj", 2);
    const char* image = scene.writeImage("good.png", 2, 2, 9);
    std::ofstream(scene.path("broken.obj")) << "v 0 0 0\nf 1 2 3\n";
    std::ofstream(scene.path("broken.png")) << "not an image";
    scene.add(scene.name("missing.obj"), scene.name("missing.png"));
    scene.add(scene.name("broken.obj"), scene.name("broken.png"));
    scene.add(good, image);
    SceneReadAhead* readAhead = scene.start();

    // Files after a missing or broken one are still read.
    ASSERT_NE(readAhead->model(scene.path("good.obj"), false), nullptr);
    ASSERT_NE(readAhead->image(scene.path("good.png")), nullptr);
    EXPECT_FALSE(readAhead->image(scene.path("good.png"))->empty());

    const struct {
        const char* what;
        std::string file;
        bool fitted;
    } models[] = {
        {"a missing file", "missing.obj", false},
        {"a file that does not load", "broken.obj", false},
        {"a file no object names", "other.obj", false},
        {"a file named only unfitted, asked fitted", "good.obj", true},
    };
    for (const auto& c : models)
        EXPECT_EQ(readAhead->model(scene.path(c.file), c.fitted), nullptr) << c.what;

    // An image that cannot be decoded is named but empty: its set-up lets SOIL try the file.
    for (const char* named : {"missing.png", "broken.png"}) {
        const TextureImage* decoded = readAhead->image(scene.path(named));
        ASSERT_NE(decoded, nullptr) << named;
        EXPECT_TRUE(decoded->empty()) << named;
    }
    EXPECT_EQ(readAhead->image(scene.path("other.png")), nullptr);
}

TEST(SceneReadAhead, EndsWhileFilesAreStillUnread) {
    TestScene scene("unread");
    for (int i = 0; i < 200; i++)
        scene.add(scene.writeModel("model" + std::to_string(i) + ".obj", i + 1),
                  scene.writeImage("image" + std::to_string(i) + ".png", 64, 64, 1));
    SceneReadAhead* readAhead = scene.start();
    ASSERT_NE(readAhead->model(scene.path("model0.obj"), false), nullptr);
    // The scene ends here, before most files are asked for, and its read-ahead with it.
}

} // namespace
