// The generated files: every image and model with the function that makes it.
#pragma once

#include "Image.h"
#include "Mesh.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct ImageAsset {
    std::string path;  // relative to the repository root
    int width, height; // its texel budget: the size written
    int painted;       // painted this many times finer on each side, then averaged down
    bool alpha;        // written as RGBA (cut-outs) or RGB
    std::function<void(Image&)> paint;
};

// How a model meets the ground.
enum class Footing {
    Stands, // on the ground, or on a taller object when its lowest point lies on top of one
    Apart,  // never carried by the ground: sunk in deep, spanning, on its trunk, in flight
    Around, // around the whole scene (the sky): stands on nothing and carries nothing
};

struct ModelAsset {
    std::string name; // file name under 3dModels/
    size_t budget;    // most triangles it may have; the generator fails beyond it
    std::function<Mesh()> build;
    Footing footing = Footing::Stands;
};

std::vector<ImageAsset> imageAssets();
// All models but the ground, which is shaped to where the others stand.
std::vector<ModelAsset> modelAssets();

// One object of the scene table (Source/SceneContent.h), as the renderer places it.
struct Placement {
    std::string model;
    bool fitted;
    Vec3 position;
    float angle;
    Vec3 scale;
    Vec3 axis;
};
// All of them, in the table's order.
const std::vector<Placement>& scenePlacements();
// The first placement of `model` (e.g. "bridge.obj"); the generator stops when the table has
// none. A copy, so that a caller naming the model by a temporary string holds nothing of it.
Placement placementOf(const std::string& model);

// The files the generator writes, relative to the repository root: every model and image the
// scene table names, and the lights' sprite.
std::vector<std::string> outputFiles();

// Where a placed object is: its world bounds and its lowest point.
struct Footprint {
    Bounds bounds;
    Vec3 lowest;
};
// For each object of the table (footprints in the table's order), whether the ground carries
// it: its model stands, and its lowest point is not on top of a taller object.
std::vector<bool> restsOnGround(const std::vector<Footprint>& objects);

// World-space copy of `mesh` as the renderer places it (fitting, scale, rotation, translation).
Mesh placeInWorld(const Mesh& mesh, const Placement& p);

// The ground, shaped so every resting object of the scene sits on it, and as fine as its
// budget allows where the surface bends.
constexpr size_t groundBudget = 11000;
Mesh buildGround(const std::map<std::string, Mesh>& models, bool report);

// All placements of the scene together: what the software rasteriser can draw at the frame
// rate the demonstration needs to add lights.
constexpr size_t sceneBudget = 50000;

} // namespace assetgen
