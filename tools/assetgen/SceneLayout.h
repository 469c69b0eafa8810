// Dimensions that tie models to each other and to where the scene puts them: the bridge
// lands on the two rock platforms, the tree parts and platform parts share a transform,
// the sky's horizon meets the ground.
#pragma once

#include "Mesh.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// Rope bridge, in its own units along x (fitted by the renderer).
struct BridgeLayout {
    static constexpr float halfLength = 25.5f;
    static constexpr float halfWidth = 2.0f;
    static constexpr float sag = 3.5f;
    static constexpr float postHeight = 4.5f;
};

// World height of the bridge's deck ends: the platforms' grass tops are made to match.
float bridgeDeckHeight();

// Rock platform in its model units (unfitted: world = position + scale * rotated model).
struct PlatformLayout {
    float top;        // grass surface
    float bottom;     // buried foot
    float topRadius;  // rim of the grass top
    float baseRadius; // column at ground level
    float height;     // top - bottom, for the noise scale
    uint32_t seed;
    struct Boulder {
        Vec3 centre, radii;
    };
    std::vector<Boulder> boulders;
};
PlatformLayout platform2Layout();
PlatformLayout platform3Layout();

// The tall mesa "platform.obj" (fitted), in world-sized units.
struct MesaLayout {
    float radiusX, radiusZ, bottom, top;
};
const MesaLayout& mesaLayout();

// Trees in model units (unfitted).
struct TreeLayout {
    float base, trunkHeight, trunkRadius, lean, crownRadius;
    int limbs, cards;
    float cardSize;
    uint32_t seed;
};
TreeLayout tree4Layout();
TreeLayout treeBark002Layout();

// Sky dome in world units.
struct SkyLayout {
    float radius, bottom, wallTop, top, horizonHeight;
};
const SkyLayout& skyLayout();

Mesh bridgeModel();
Mesh platformModel(const PlatformLayout& p, bool grass);
Mesh mesaModel();
Mesh treeModel(const TreeLayout& t, bool leaves);
Mesh skyModel();
Mesh apricotModel();

} // namespace assetgen
