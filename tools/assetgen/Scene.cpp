// Where the scene places every model, the dimensions that tie models together, and the
// ground shaped under the objects that rest on it.
#include "Assets.h"
#include "Noise.h"
#include "SceneLayout.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace assetgen {

namespace {

constexpr Vec3 kUp{0, 1, 0};

Placement fit(const char* model, float x, float y, float z, float angle, float scale,
              Placement::Support support = Placement::Rest, Vec3 axis = kUp) {
    return {model, true, {x, y, z}, angle, {scale, scale, scale}, axis, support};
}
Placement own(const char* model, float x, float y, float z, float angle, float scale,
              Placement::Support support) {
    return {model, false, {x, y, z}, angle, {scale, scale, scale}, kUp, support};
}

// Ground: a heightfield over [-S, S]^2 world units with heights in [-H, H]. The renderer
// fits the model (bounding box centred, half-diagonal 2) and scales it by (230, 75, 230):
// storing world / (460, 150, 460) makes that exactly the identity when the box is
// symmetric and 2 (S/460)^2 + (H/150)^2 = 1.
constexpr float kGroundH = 14.0f;
const float kGroundS = 460.0f * std::sqrt((1.0f - (kGroundH / 150) * (kGroundH / 150)) / 2.0f);

// The meadow before it is fitted to the objects: gentle swells, a rise in the west where
// the sheep graze behind their fences, hills towards the rim that hide the sky's foot.
float meadow(float x, float z) {
    float r = std::sqrt(x * x + z * z);
    float west =
        4.0f * smoothstep(-80.0f, -130.0f, x) * (1 - smoothstep(70.0f, 130.0f, std::fabs(z)));
    float hills = (fbm(x / 90, z / 90, 3, 0, 0, 32) * 9.0f + 3.0f) * smoothstep(150.0f, 290.0f, r);
    return west + hills;
}

struct Pad {
    float x, z, height, radius;
    float weight; // how firmly the ground must meet it
};

} // namespace

const std::vector<Placement>& scenePlacements() {
    using S = Placement;
    static const std::vector<Placement> list = {
        fit("sky.obj", 0, 160, 0, 0, 240, S::Free),
        {"ground.obj", true, {0, 0, 0}, 0, {230, 75, 230}, kUp, S::Free},
        own("platform2Rock.obj", 79, 7.5f, 0, 104, 5.3f, S::Free),
        own("platform2Grass.obj", 79, 7.5f, 0, 104, 5.3f, S::Free),
        own("platform3Rock.obj", 48, 10.5f, 61.5f, 0, 7.1f, S::Free),
        own("platform3Grass.obj", 48, 10.5f, 61.5f, 0, 7.1f, S::Free),
        fit("platform.obj", -6, 2.9f, 78, 296, 15, S::Free),
        fit("flowers6.obj", 17, -1.6f, 110.5f, 0, 9.5f),
        fit("flowers4.obj", -38, -0.8f, 86.5f, 292, 9.5f, S::Rest, {-0.04f, 1, 0.04f}),
        fit("flowers.obj", -60, 1, 53.5f, 0, 10, S::Rest, {0, 1, -0.82f}),
        fit("flowers6.obj", -82.5f, 2.6f, 31.5f, 24, 9.5f),
        fit("flowers6.obj", -60, 2.9f, 2.5f, 0, 9.5f),
        fit("flowers.obj", 110, -0.1f, -12.5f, 84, 9.5f, S::Rest, {0, 1, 0.02f}),
        fit("flowers6.obj", -23.5f, 1.5f, -21, 229, 9.5f),
        fit("flowers5.obj", 47.5f, 1.2f, -22, 0, 9.5f),
        fit("flowers2.obj", -99, 1.9f, -36.5f, 0, 9.5f),
        fit("flowers4.obj", -37, 1.4f, -91, 166, 9.5f),
        fit("flowers6.obj", 53, 2.1f, -78, 0, 9.5f, S::Rest, {1, 1, 0}),
        fit("flowers3.obj", -51.5f, 1.2f, -87.5f, 0, 9.5f),
        fit("flowers5.obj", -82, 2.1f, 51, 0, 9.5f),
        fit("flowers7.obj", 0.5f, 2.1f, 24, 54, 9.5f, S::Rest, {0.06f, 1, 0}),
        fit("flowers8.obj", -36, 2.1f, 78, 236, 4),
        fit("flowers8.obj", -104.5f, 3.8f, -21, 0, 2.4f),
        fit("flowers9.obj", -86, 4.1f, -58, 0, 3),
        fit("fenceShort.obj", -80, 8.2f, 24, 128, 6.5f),
        fit("fenceLong.obj", -90, 5.8f, -1, 101, 7),
        fit("fenceLong.obj", -90, 6.1f, -32, 80, 8),
        fit("fenceShort.obj", -75, 7.2f, -55, 40, 6),
        own("tree4Bark002.obj", 0, 5.6f, 10, 0, 4, S::Rest),
        own("tree4Leaves003.obj", 0, 5.6f, 10, 0, 4, S::Free),
        fit("ram.obj", -55, 5.6f, -15, 291, 4),
        fit("sheep.obj", -65, 3.7f, 12, 302, 3),
        fit("sheep2.obj", -75, 3.7f, -5, 275, 3),
        fit("sheep.obj", -75, 3.7f, -25, 100, 3),
        fit("sheep2.obj", -65, 3.5f, -40, 237, 3),
        fit("mushroom6.obj", 10.8f, -0.4f, 84.2f, 229, 1.7f),
        fit("mushroom3.obj", -6.1f, -1.1f, 97.7f, 154, 1.7f),
        fit("mushroom2.obj", -9.6f, 0.2f, 60.4f, 43, 1.7f),
        fit("mushroom5.obj", 37, 0.4f, 71, 53, 1.7f),
        fit("mushroom2.obj", 48.5f, 0.3f, 77, 264, 1.7f),
        fit("mushroom.obj", 56, 0.4f, 73, 285, 1.7f),
        fit("mushroom4.obj", 58, 0.3f, 54, 0, 1.7f),
        fit("mushroom3.obj", 90.5f, 0.6f, 4.5f, 0, 1.7f),
        fit("mushroom4.obj", 74, 1, -11.5f, 0, 1.7f),
        fit("mushroom6.obj", 71, 0.9f, 6, 117, 1.7f),
        fit("mushroom.obj", 51.5f, 4.8f, -42, 13, 1.7f, S::Free), // grows on the log
        fit("mushroom5.obj", 36.5f, 1.6f, -46, 0, 1.7f),
        fit("logSmall.obj", 20, 19.4f, 70, 110, 10, S::Free, {-0.06f, 1.1f, 0.3f}),
        fit("jumpObject.obj", 88, 2, -17, 0, 3),
        fit("bridge.obj", 65, 23.3f, 30, 62, 15, S::Free),
        fit("stone2.obj", -1, 6.1f, 3, 194, 6),
        fit("stone2.obj", -63.4f, 7.6f, 43.6f, 0, 6.8f),
        fit("stone2.obj", 48, 0.7f, 40, 154, 2.5f),
        fit("stone.obj", 82, 0.6f, 52, 43, 2.9f),
        fit("stone3.obj", 36.5f, 0.7f, -4, 53, 4.3f),
        fit("stone2.obj", -45, 3.1f, -78, 264, 3),
        fit("stone.obj", -101, 3.1f, -9.5f, 285, 2.8f),
        fit("stone.obj", 56.5f, 1.9f, -71.5f, 0, 2.2f),
        fit("bird.obj", -73.7f, 11.4f, -55.1f, 217, 2.3f, S::Free),
        fit("rabbit.obj", -67.2f, 11.5f, 33.6f, 316, 7.9f),
        own("treeBark002.obj", -20, 2, -50, 0, 6, S::Rest),
        own("treeLeaves003.obj", -20, 2, -50, 0, 6, S::Free),
        fit("logSmall.obj", 45.8f, 1.1f, -45, 236, 6.2f),
        fit("logBig.obj", 39.2f, 5, -39, 117, 6.2f, S::Rest, {-0.2f, 1.16f, 0.04f}),
        fit("flyingsquirrel.obj", 0, 3.8f, -80, 10, 4),
        fit("chinchilla.obj", 16, 5.1f, -76, 48, 4),
        fit("squirrel.obj", -10, 5.2f, -70, 0, 4),
        fit("monkey.obj", 81, 29.1f, 0, 152, 4, S::Free),
        fit("bird2.obj", 4.3f, 23, 29.3f, 276, 2.5f, S::Free, {0.12f, 1, 0}),
        fit("apricot.obj", -10, 0.5f, 29, 56, 1),
        fit("apricot.obj", -26, 1.3f, 22, 47, 1),
        fit("apricot.obj", 18, 0.7f, 15, 226, 1),
        fit("apricot.obj", -32, 1.5f, 13, 19, 1),
        fit("apricot.obj", -16, 1, 1, 217, 1),
        fit("apricot.obj", 4, 0.6f, 18, 136, 1),
        fit("apricot.obj", -33, 1.1f, -42, 220, 1),
        fit("apricot.obj", -13, 0.5f, -51, 359, 1),
        fit("apricot.obj", -41, 1.2f, -58, 287, 1),
        fit("apricot.obj", -22, 0.7f, -60, 146, 1),
        fit("apricot.obj", -34, 0.9f, -64, 6, 1),
        fit("apricot.obj", 2, 0.7f, -46, 328, 1),
        fit("apricot.obj", -8, 0.6f, -36, 87, 1),
        fit("rat.obj", 21, 0.5f, 73, 311, 4),
        fit("rat3.obj", 32, 0, 83, 194, 4),
        fit("rat.obj", 84, 1.1f, 20, 136, 4),
        fit("rat2.obj", 57, 0.7f, 17, 223, 4),
        fit("rat3.obj", 66, 0.8f, 61, 329, 4),
    };
    return list;
}

Mesh placeInWorld(const Mesh& mesh, const Placement& p) {
    Mesh out = mesh;
    Affine fitXf;
    if (p.fitted) {
        Bounds b = mesh.bounds();
        float r = b.halfDiagonal();
        float k = r > 0 ? 2.0f / r : 1.0f;
        fitXf = Affine::scale(k) * Affine::translate(b.centre() * -1.0f);
    }
    out.transform(Affine::translate(p.position) * Affine::rotate(p.angle, p.axis) *
                  Affine::scale(p.scale) * fitXf);
    return out;
}

float bridgeDeckHeight() {
    static const float height = [] {
        Bounds b = bridgeModel().bounds();
        // Fitted: the deck end (y = 0 in the bridge's units) relative to the box centre.
        return 23.3f + (0.0f - b.centre().y) * (2.0f / b.halfDiagonal()) * 15.0f;
    }();
    return height;
}

PlatformLayout platform2Layout() {
    // At (79, 7.5, 0), scale 5.3: mushrooms grow 10 units from its foot, the bridge lands
    // 6 units from its centre.
    const float s = 5.3f, y = 7.5f;
    float top = (bridgeDeckHeight() - y) / s;
    return {top, (-6.0f - y) / s, 9.0f / s, 7.0f / s, top - (-6.0f - y) / s, 21, {}};
}

PlatformLayout platform3Layout() {
    // At (48, 10.5, 61.5), scale 7.1: the bridge lands on its east side; a log leans on a
    // boulder at its west rim.
    const float s = 7.1f, y = 10.5f;
    float top = (bridgeDeckHeight() - y) / s;
    PlatformLayout p{top, (-6.0f - y) / s, 11.5f / s, 10.0f / s, top - (-6.0f - y) / s, 22, {}};
    p.boulders.push_back({{-1.42f, top - 0.05f, 0.5f}, {0.42f, 0.26f, 0.38f}});
    p.boulders.push_back({{-1.0f, top - 0.1f, -0.9f}, {0.25f, 0.16f, 0.22f}});
    return p;
}

const MesaLayout& mesaLayout() {
    static const MesaLayout m{14.5f, 10.2f, -16.0f, 23.0f};
    return m;
}

TreeLayout tree4Layout() {
    // At (0, 5.6, 10), scale 4: trunk foot at world -0.4.
    return {-1.5f, 3.4f, 0.36f, 0.25f, 3.3f, 5, 264, 2.5f, 41};
}

TreeLayout tree1Layout() {
    // At (-20, 2, -50), scale 6: trunk foot at world -0.4.
    return {-0.4f, 2.5f, 0.26f, -0.2f, 2.3f, 5, 240, 1.8f, 42};
}

const SkyLayout& skyLayout() {
    // Placed at (0, 160, 0) with scale 240: its box is centred at height 160 and has a
    // half-diagonal of 480, so the bottom at -40 fixes the radius.
    static const SkyLayout s{std::sqrt((480.0f * 480.0f - 200.0f * 200.0f) / 2.0f), -40.0f, 110.0f,
                             360.0f, 6.0f};
    return s;
}

Mesh buildGround(const std::map<std::string, Mesh>& models, bool report) {
    // Pads: where each resting object meets the ground.
    std::vector<Pad> pads;
    std::vector<std::pair<const Placement*, Vec3>> contacts;
    for (const Placement& p : scenePlacements()) {
        if (p.support != Placement::Rest)
            continue;
        auto it = models.find(p.model);
        if (it == models.end())
            continue;
        Mesh w = placeInWorld(it->second, p);
        Bounds b = w.bounds();
        float h = b.max.y - b.min.y;
        float band = std::max(0.12f, 0.05f * h);
        // Sink things a little so the coarse ground never shows a gap under them; stones
        // sit deeper, as boulders do.
        bool stone = p.model.rfind("stone", 0) == 0;
        float sink = stone ? 0.2f * h : std::min(0.5f, 0.06f * h) + 0.05f;
        // Plants may be half buried; feet, posts and stones must touch.
        float weight = p.model.rfind("flowers", 0) == 0 ? 1.0f : 10.0f;
        // One pad per 4 x 4 unit cell that holds lowest points, so long things (fences,
        // logs) get a footprint of their own shape.
        std::map<std::pair<int, int>, std::pair<Vec3, int>> cells;
        for (const Vec3& q : w.positions)
            if (q.y < b.min.y + band) {
                auto& cellSum = cells[{static_cast<int>(std::floor(q.x / 4)),
                                       static_cast<int>(std::floor(q.z / 4))}];
                cellSum.first += q;
                ++cellSum.second;
            }
        Vec3 c{0, 0, 0};
        for (const auto& [key, sum] : cells) {
            Vec3 centre = sum.first * (1.0f / sum.second);
            c += centre * (1.0f / cells.size());
            pads.push_back({centre.x, centre.z, b.min.y + sink, 2.5f, weight / cells.size()});
        }
        contacts.push_back({&p, {c.x, b.min.y, c.z}});
    }
    // Between the pads the ground interpolates their heights (inverse square distance to
    // each pad's edge), so it flows smoothly from one object to the next; far from them it
    // turns into the open meadow. Small swells are added only away from the objects.
    auto shape = [&](float x, float z, float* nearestPad) {
        float wsum = 0, acc = 0, nearest = 1e9f;
        for (const Pad& p : pads) {
            float edge = std::max(0.0f, std::hypot(x - p.x, z - p.z) - p.radius);
            nearest = std::min(nearest, edge);
            float w = p.weight / (edge * edge + 0.5f);
            wsum += w;
            acc += w * p.height;
        }
        float swell = (fbm(x / 40 + 5, z / 40 + 5, 3, 0, 0, 33) - 0.5f) * 2.5f;
        float h = lerp(acc / wsum, meadow(x, z), smoothstep(20.0f, 80.0f, nearest)) +
                  swell * smoothstep(2.0f, 25.0f, nearest);
        if (nearestPad)
            *nearestPad = nearest;
        return std::clamp(h, -kGroundH + 0.05f, kGroundH - 0.05f);
    };
    auto height = [&](float x, float z) { return shape(x, z, nullptr); };

    // The mesh is a bintree of right triangles over a (2^k + 1)^2 grid, split where the
    // surface bends (the height at a hypotenuse's midpoint departs from the mean of its ends)
    // and kept coarse where it is flat or hidden behind the sky. A vertex's error is raised
    // to that of every vertex its split leads to, so a split never leaves a crack.
    constexpr int kLevels = 8, kN = 1 << kLevels, kRow = kN + 1;
    auto worldX = [&](int g) { return kGroundS * (-1 + 2.0f * g / kN); };
    std::vector<float> heights(kRow * kRow), importance(kRow * kRow), error(kRow * kRow, 0.0f);
    for (int i = 0; i <= kN; ++i)
        for (int j = 0; j <= kN; ++j) {
            float x = worldX(j), z = worldX(i), nearest = 0;
            heights[i * kRow + j] = shape(x, z, &nearest);
            // Where things stand the ground must meet them; beyond the sky nobody sees it.
            float r = std::hypot(x, z);
            importance[i * kRow + j] = (1 + 3 * (1 - smoothstep(3.0f, 15.0f, nearest))) *
                                       lerp(1.0f, 0.2f, smoothstep(310.0f, 340.0f, r));
        }
    // The two far corners (outside the sky) pin the bounding box to [-H, H].
    heights[0] = -kGroundH;
    heights[kRow * kRow - 1] = kGroundH;

    struct Tri {
        int apex, left, right; // grid indices; the hypotenuse runs from left to right
    };
    auto midpoint = [&](int a, int b) {
        return ((a / kRow + b / kRow) / 2) * kRow + (a % kRow + b % kRow) / 2;
    };
    auto splittable = [&](const Tri& t) {
        int di = t.left / kRow - t.right / kRow, dj = t.left % kRow - t.right % kRow;
        return di * di + dj * dj > 2; // the hypotenuse spans more than one diagonal cell
    };
    const Tri roots[2] = {{kN, kRow * kRow - 1, 0}, {kN * kRow, 0, kRow * kRow - 1}};
    // Local errors, then raised until every vertex holds the errors of the splits below it.
    std::function<void(const Tri&)> localError = [&](const Tri& t) {
        if (!splittable(t))
            return;
        int m = midpoint(t.left, t.right);
        float mean = 0.5f * (heights[t.left] + heights[t.right]);
        error[m] = std::max(error[m], std::fabs(heights[m] - mean) * importance[m]);
        localError({m, t.apex, t.left});
        localError({m, t.right, t.apex});
    };
    bool raised = true;
    std::function<float(const Tri&)> saturate = [&](const Tri& t) -> float {
        if (!splittable(t))
            return 0.0f;
        int m = midpoint(t.left, t.right);
        float below = std::max(saturate({m, t.apex, t.left}), saturate({m, t.right, t.apex}));
        if (below > error[m]) {
            error[m] = below;
            raised = true;
        }
        return error[m];
    };
    for (const Tri& t : roots)
        localError(t);
    while (raised) {
        raised = false;
        for (const Tri& t : roots)
            saturate(t);
    }
    std::function<void(const Tri&, float, const std::function<void(const Tri&)>&)> walk =
        [&](const Tri& t, float tolerance, const std::function<void(const Tri&)>& leaf) {
            if (splittable(t) && error[midpoint(t.left, t.right)] > tolerance) {
                int m = midpoint(t.left, t.right);
                walk({m, t.apex, t.left}, tolerance, leaf);
                walk({m, t.right, t.apex}, tolerance, leaf);
            } else {
                leaf(t);
            }
        };
    auto trianglesAt = [&](float tolerance) {
        size_t n = 0;
        for (const Tri& t : roots)
            walk(t, tolerance, [&](const Tri&) { ++n; });
        return n;
    };
    // The smallest tolerance that fits the budget.
    float lo = 0, hi = 2 * kGroundH;
    for (int step = 0; step < 40; ++step) {
        float mid = 0.5f * (lo + hi);
        (trianglesAt(mid) > groundBudget ? lo : hi) = mid;
    }
    const float tolerance = hi;

    Mesh g;
    std::vector<uint32_t> vertexOf(kRow * kRow, UINT32_MAX);
    auto vertexAt = [&](int index) {
        if (vertexOf[index] == UINT32_MAX) {
            float x = worldX(index % kRow), z = worldX(index / kRow);
            vertexOf[index] = g.vertex({x / 460, heights[index] / 150, z / 460},
                                       {(x / kGroundS + 1) * 20, (z / kGroundS + 1) * 20});
        }
        return vertexOf[index];
    };
    for (const Tri& root : roots)
        walk(root, tolerance, [&](const Tri& t) {
            uint32_t a = vertexAt(t.apex), b = vertexAt(t.left), c = vertexAt(t.right);
            // Face up.
            Vec3 n = cross(g.positions[b] - g.positions[a], g.positions[c] - g.positions[a]);
            if (n.y > 0)
                g.triangle(a, b, c);
            else
                g.triangle(a, c, b);
        });
    if (report) {
        std::printf("ground: %.1f x %.1f world units, heights %.1f..%.1f, %zu triangles at a "
                    "tolerance of %.3f\n",
                    2 * kGroundS, 2 * kGroundS, -kGroundH, kGroundH, g.triangleCount(), tolerance);
        for (const auto& [p, c] : contacts)
            std::printf("  %-20s at (%6.1f, %6.1f): lowest point %6.2f, ground %6.2f\n",
                        p->model.c_str(), p->position.x, p->position.z, c.y, height(c.x, c.z));
    }
    return g;
}

} // namespace assetgen
