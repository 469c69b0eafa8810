// A scene whose every pixel has a known eye-space surface: a floor and a sphere in one plain
// colour, seen by a fixed camera. The same triangles are drawn on the GL and intersected on
// the CPU with a ray through each pixel centre, which gives the position and the interpolated
// normal the programs see there, to shade with the CPU reference.
#pragma once

#include "ReferenceLighting.h"

#include "Geometry.h"
#include "ShadingState.h"

#include "GlTestEnvironment.h"

#include <array>
#include <utility>
#include <vector>

namespace lightingreference {

using reference::Vec3;

// A light in scene coordinates, as the light geometry holds it: its position, the direction a
// spot points to (unit length) and the fourth direction value that widens a spot's cone.
struct SceneLight {
    Vec3 position;
    Vec3 direction{0, -1, 0};
    double variety = 0.01;
};

// What a pixel centre sees: an object (none, the floor or the sphere) and its surface there.
struct PixelSurface {
    enum Object { None, Floor, Sphere };
    Object object = None;
    reference::Surface surface;
    // Every neighbouring pixel sees the same object: away from any silhouette.
    bool interior = false;
};

class ReferenceScene {
public:
    // The floor: the plane y = 0 from -floorHalfSize to floorHalfSize in x and z.
    static constexpr double floorHalfSize = 100;
    static constexpr Vec3 sphereCentre{2, 3, -1};
    static constexpr double sphereRadius = 3;
    // Every texel of both objects, in 8-bit levels, and the albedo it stands for.
    static constexpr std::array<unsigned char, 3> texel{153, 102, 51};
    static constexpr Vec3 albedo{texel[0] / 255.0, texel[1] / 255.0, texel[2] / 255.0};

    // Builds the meshes, their GL geometry and texture, and what every pixel of a window of
    // this size sees.
    ReferenceScene(int width, int height);
    ~ReferenceScene();
    ReferenceScene(const ReferenceScene&) = delete;
    ReferenceScene& operator=(const ReferenceScene&) = delete;

    // One frame through `state` with the first `numLights` lights of the light geometry, read
    // back from the window (bottom row first).
    std::vector<gltest::Rgba> render(ShadingState* state, unsigned short numLights) const;

    // The camera's view into the model-view matrix, and the objects through `pass`: the parts
    // of a frame, for drawing one as the program does (through the light tornados).
    void setView() const;
    void drawObjects(ObjectPass* pass) const;
    // Gives both objects another plain colour, in the texture and in what every pixel sees.
    void setTexel(std::array<unsigned char, 3> colour);

    // Writes the lights to the front of the light geometry, positions and directions.
    static void placeLights(const std::vector<SceneLight>& lights);
    // The same lights in eye space, by index, as the reference takes them.
    std::vector<reference::Light> eyeLights(const std::vector<SceneLight>& lights) const;

    Vec3 pointToEye(Vec3 p) const;
    Vec3 directionToEye(Vec3 d) const;
    // The pixel whose centre is nearest to where a scene point lands in the window.
    std::array<int, 2> pixelOf(Vec3 scenePoint) const;

    const int width, height;
    // Bottom row first, as the window's pixels are read.
    std::vector<PixelSurface> pixels;

private:
    struct Mesh {
        std::vector<Vec3> positions, normals;
        std::vector<unsigned> indices;
    };
    static Mesh floorMesh();
    static Mesh sphereMesh();
    static Geometry* geometry(const Mesh& mesh, GLuint texture);
    void castRays(const std::vector<std::pair<PixelSurface::Object, Mesh>>& meshes);

    // The camera's view: rows of the rotation, and the translation.
    std::array<Vec3, 3> rotation;
    Vec3 translation;
    std::array<Geometry*, 2> objects{};
};

} // namespace lightingreference
