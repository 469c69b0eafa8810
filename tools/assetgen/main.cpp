// assetgen: writes the scene's models and images (3dModels/ and Source/particle.png)
// from code and fixed seeds, so every run produces the same bytes. The scene table
// (Source/SceneContent.h) names the files and places the models.
//
//   assetgen <repository-root> [--report] [--stamp <file>]
//
// With --stamp it does nothing when the stamp is newer than the generator and every file is
// there; otherwise it writes them all and then the stamp, which lists them.
#include "Assets.h"
#include "OutputFile.h"

#include "SceneContent.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace assetgen;
namespace fs = std::filesystem;

namespace {

// Whether the files need writing: a stamp older than this program or any file missing.
bool upToDate(const fs::path& root, const fs::path& stamp, const std::vector<std::string>& files) {
    std::error_code ec;
    const auto stampTime = fs::last_write_time(stamp, ec);
    if (ec)
        return false;
    const auto programTime = fs::last_write_time("/proc/self/exe", ec);
    if (ec || programTime > stampTime)
        return false;
    return std::all_of(files.begin(), files.end(),
                       [&](const std::string& f) { return fs::is_regular_file(root / f, ec); });
}

// Every file the table names has a recipe and every recipe makes a file the table names;
// images drawn with alpha rejection carry alpha.
bool recipesMatchTable(const std::vector<std::string>& files) {
    std::set<std::string> made = {"3dModels/ground.obj"};
    for (const ModelAsset& m : modelAssets())
        made.insert(sceneDataDirectory + m.name);
    std::map<std::string, bool> alpha;
    for (const ImageAsset& a : imageAssets()) {
        made.insert(a.path);
        alpha[a.path] = a.alpha;
    }
    bool ok = true;
    const std::set<std::string> named(files.begin(), files.end());
    for (const std::string& f : named)
        if (!made.count(f)) {
            std::fprintf(stderr, "assetgen: the scene names %s, which has no recipe\n", f.c_str());
            ok = false;
        }
    for (const std::string& f : made)
        if (!named.count(f)) {
            std::fprintf(stderr, "assetgen: %s has a recipe but the scene does not name it\n",
                         f.c_str());
            ok = false;
        }
    for (const SceneObject& o : sceneObjects) {
        const std::string image = sceneDataDirectory + std::string(imageOf(o));
        if (o.alphaTested && !alpha[image]) {
            std::fprintf(stderr, "assetgen: %s is drawn with alpha rejection but has no alpha\n",
                         image.c_str());
            ok = false;
        }
    }
    return ok;
}

bool writeStamp(const fs::path& stamp, const std::vector<std::string>& files) {
    OutputFile out(stamp.string());
    FILE* f = out.get();
    if (!f)
        return false;
    for (const std::string& file : files)
        std::fprintf(f, "%s\n", file.c_str());
    return out.commit();
}

struct Arguments {
    fs::path root;
    bool report = false;
    fs::path stamp;
};

// False, after printing the usage, when the command line is not one of ours.
bool parseArguments(int argc, char** argv, Arguments& arguments) {
    bool usage = argc < 2;
    for (int i = 2; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--report") == 0)
            arguments.report = true;
        else if (std::strcmp(argv[i], "--stamp") == 0 && i + 1 < argc)
            arguments.stamp = argv[++i];
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s <repository-root> [--report] [--stamp <file>]\n", argv[0]);
        return false;
    }
    arguments.root = argv[1];
    return true;
}

bool createFolders(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root / "3dModels", ec);
    fs::create_directories(root / "Source", ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", (root / "3dModels").c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

// Every model, the ground last as it is shaped under the others, with its triangle budget.
struct Models {
    std::map<std::string, Mesh> meshes;
    std::map<std::string, size_t> budgets;
};

Models buildModels(bool report) {
    Models models;
    for (const ModelAsset& m : modelAssets()) {
        models.meshes[m.name] = m.build();
        models.budgets[m.name] = m.budget;
    }
    models.meshes["ground.obj"] = buildGround(models.meshes, report);
    models.budgets["ground.obj"] = groundBudget;
    return models;
}

// Says which models have more triangles than their budget allows.
bool withinBudgets(const Models& models) {
    bool within = true;
    for (const auto& [name, mesh] : models.meshes)
        if (mesh.triangleCount() > models.budgets.at(name)) {
            std::fprintf(stderr, "assetgen: %s has %zu triangles, over its budget of %zu\n",
                         name.c_str(), mesh.triangleCount(), models.budgets.at(name));
            within = false;
        }
    return within;
}

// The OBJ files; adds the bytes written to `bytes`.
bool writeModels(const fs::path& root, const Models& models, size_t& bytes) {
    for (const auto& [name, mesh] : models.meshes) {
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vec3& p = mesh.positions[i];
            const Vec2& t = mesh.uvs[i];
            if (!std::isfinite(p.x + p.y + p.z + t.x + t.y)) {
                std::fprintf(stderr, "assetgen: %s has a vertex that is not finite\n",
                             name.c_str());
                return false;
            }
        }
        fs::path path = root / sceneDataDirectory / name;
        size_t written = writeObj(mesh, path.string(), name + ", generated by assetgen");
        if (written == 0) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
        bytes += written;
    }
    return true;
}

// The PNG files, each painted finer and averaged down to its budget; adds the bytes written to
// `bytes` and counts the images and their texels.
bool writeImages(const fs::path& root, size_t& bytes, int& images, size_t& texels) {
    // Images are independent of each other: paint them on all cores.
    const std::vector<ImageAsset> imageList = imageAssets();
    std::vector<size_t> imageBytes(imageList.size(), 0);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < imageList.size(); i = next++) {
            const ImageAsset& a = imageList[i];
            Image painting(a.width * a.painted, a.height * a.painted);
            a.paint(painting);
            imageBytes[i] = painting.reduced(a.painted).writePng((root / a.path).string(), a.alpha);
        }
    };
    std::vector<std::thread> workers;
    unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(worker);
    for (std::thread& t : workers)
        t.join();
    for (size_t i = 0; i < imageList.size(); ++i) {
        if (imageBytes[i] == 0) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", (root / imageList[i].path).c_str());
            return false;
        }
        bytes += imageBytes[i];
        ++images;
        texels += size_t(imageList[i].width) * imageList[i].height;
    }
    return true;
}

// Triangles per model and over the scene's placements, printed; false when the scene or the
// budgets taken together go over the scene's budget.
bool summarise(const Models& models, int images, size_t texels, size_t bytes,
               std::chrono::steady_clock::time_point start) {
    std::map<std::string, int> uses;
    for (const Placement& p : scenePlacements())
        ++uses[p.model];
    size_t sceneTriangles = 0;
    std::printf("%-24s %9s %7s %5s %10s\n", "model", "triangles", "budget", "uses", "in scene");
    for (const auto& [name, mesh] : models.meshes) {
        size_t inScene = mesh.triangleCount() * uses[name];
        sceneTriangles += inScene;
        std::printf("%-24s %9zu %7zu %5d %10zu\n", name.c_str(), mesh.triangleCount(),
                    models.budgets.at(name), uses[name], inScene);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Four bytes a texel in the GL, and a third more for the mipmaps.
    std::printf("%zu models, %d images, %zu placements: %zu triangles in the scene, %zu texels "
                "(%.1f MB as textures), %.1f MB written in %.1f s\n",
                models.meshes.size(), images, scenePlacements().size(), sceneTriangles, texels,
                texels * 4 * 4 / 3 / 1e6, bytes / 1e6, seconds);
    // The budgets themselves must fit the scene's, so no model can take another's share.
    size_t budgeted = 0;
    for (const auto& [name, budget] : models.budgets)
        budgeted += budget * uses[name];
    if (budgeted > sceneBudget) {
        std::fprintf(stderr,
                     "assetgen: the models' budgets add up to %zu triangles over the scene, "
                     "more than its %zu\n",
                     budgeted, sceneBudget);
        return false;
    }
    if (sceneTriangles > sceneBudget) {
        std::fprintf(stderr, "assetgen: the scene has %zu triangles, over its budget of %zu\n",
                     sceneTriangles, sceneBudget);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments))
        return 2;
    const fs::path& root = arguments.root;
    const std::vector<std::string> files = outputFiles();
    if (!recipesMatchTable(files))
        return 1;
    if (!arguments.stamp.empty() && upToDate(root, arguments.stamp, files))
        return 0;
    const auto start = std::chrono::steady_clock::now();
    if (!createFolders(root))
        return 1;

    const Models models = buildModels(arguments.report);
    const bool withinModelBudgets = withinBudgets(models);
    size_t bytes = 0, texels = 0;
    int images = 0;
    if (!writeModels(root, models, bytes) || !writeImages(root, bytes, images, texels))
        return 1;
    if (!summarise(models, images, texels, bytes, start) || !withinModelBudgets)
        return 1;
    if (!arguments.stamp.empty() && !writeStamp(arguments.stamp, files)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", arguments.stamp.c_str());
        return 1;
    }
    return 0;
}
