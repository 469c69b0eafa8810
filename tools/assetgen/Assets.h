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
    std::string path; // relative to the repository root
    int width, height;
    bool alpha; // written as RGBA (cut-outs) or RGB
    std::function<void(Image&)> paint;
};

struct ModelAsset {
    std::string name; // file name under 3dModels/
    size_t budget;    // most triangles it may have; the generator fails beyond it
    std::function<Mesh()> build;
};

std::vector<ImageAsset> imageAssets();
// All models but the ground, which is shaped to where the others stand.
std::vector<ModelAsset> modelAssets();

// One placement of the scene: where the renderer puts a model.
struct Placement {
    std::string model;
    bool fitted;
    Vec3 position;
    float angle;
    Vec3 scale;
    Vec3 axis;
    // Rest: the ground is shaped to meet its lowest point. Free: it does not touch the
    // ground (the sky, flying, perched, on a platform, or reaching deep into the ground).
    enum Support { Rest, Free } support;
};
const std::vector<Placement>& scenePlacements();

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
