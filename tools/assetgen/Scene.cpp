// Where the scene places every model, the dimensions that tie models together, and the
// ground shaped under the objects that rest on it.
#include "Assets.h"
#include "Noise.h"
#include "SceneLayout.h"
#include "Shapes.h"

#include "SceneContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace assetgen {

namespace {

// Ground: a heightfield over [-S, S]^2 world units with heights in [-H, H]. The renderer
// fits the model (bounding box centred, half-diagonal 2) and scales it by the table's
// (x, y, z), the same x and z: storing world / (2x, 2y, 2z) makes that exactly the identity
// when the box is symmetric and 2 (S/2x)^2 + (H/2y)^2 = 1.
constexpr float kGroundH = 14.0f;
const Vec3 kGroundFitted = placementOf("ground.obj").scale * 2.0f;
const float kGroundS =
    kGroundFitted.x *
    std::sqrt((1.0f - (kGroundH / kGroundFitted.y) * (kGroundH / kGroundFitted.y)) / 2.0f);

// World height of the trees' trunk feet, just under the ground.
constexpr float kTrunkFootY = -0.4f;

// The trunk's foot in the units of the tree's model, from where the table places it.
float trunkBase(const std::string& model) {
    const Placement at = placementOf(model);
    return (kTrunkFootY - at.position.y) / at.scale.y;
}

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
    static const std::vector<Placement> list = [] {
        std::vector<Placement> out;
        for (const SceneObject& o : sceneObjects) {
            // What the renderer does: the set-up's uniform scale and the vertical axis, then
            // the setting applied right after it.
            Placement p{
                o.modelFile, o.fitted, {o.x, o.y, o.z}, o.angle, {o.scale, o.scale, o.scale},
                {0, 1, 0}};
            const Vec3 values{o.values[0], o.values[1], o.values[2]};
            if (o.afterwards == SceneObject::Scale)
                p.scale = values;
            else if (o.afterwards == SceneObject::Axis)
                p.axis = values;
            out.push_back(p);
        }
        return out;
    }();
    return list;
}

Placement placementOf(const std::string& model) {
    for (const Placement& p : scenePlacements())
        if (p.model == model)
            return p;
    std::fprintf(stderr, "assetgen: the scene table does not place %s\n", model.c_str());
    std::exit(1);
}

std::vector<std::string> outputFiles() {
    std::vector<std::string> files;
    auto addOnce = [&](const std::string& file) {
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    };
    for (const SceneObject& o : sceneObjects)
        addOnce(sceneDataDirectory + std::string(o.modelFile));
    for (const SceneObject& o : sceneObjects)
        addOnce(sceneDataDirectory + std::string(imageOf(o)));
    files.push_back("Source/particle.png");
    return files;
}

std::vector<bool> restsOnGround(const std::vector<Footprint>& objects) {
    std::map<std::string, Footing> footing;
    for (const ModelAsset& m : modelAssets())
        footing[m.name] = m.footing;
    // The ground has no recipe here: it is neither carried nor carries.
    auto footingOf = [&](size_t i) {
        auto it = footing.find(scenePlacements()[i].model);
        return it == footing.end() ? Footing::Around : it->second;
    };
    std::vector<bool> rests(objects.size(), false);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (footingOf(i) != Footing::Stands)
            continue;
        // A bird on a fence post, a mushroom on a log: the lowest point lies over a taller
        // object, in its upper half or just above it.
        const Vec3& low = objects[i].lowest;
        const float height = objects[i].bounds.max.y - objects[i].bounds.min.y;
        bool carried = false;
        for (size_t j = 0; j < objects.size() && !carried; ++j) {
            const Bounds& b = objects[j].bounds;
            carried = j != i && footingOf(j) != Footing::Around && b.max.y - b.min.y > height &&
                      low.x >= b.min.x && low.x <= b.max.x && low.z >= b.min.z &&
                      low.z <= b.max.z && low.y >= b.centre().y && low.y <= b.max.y + 0.5f;
        }
        rests[i] = !carried;
    }
    return rests;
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
        const Placement bridge = placementOf("bridge.obj");
        // Fitted: the deck end (y = 0 in the bridge's units) relative to the box centre.
        return bridge.position.y +
               (0.0f - b.centre().y) * (2.0f / b.halfDiagonal()) * bridge.scale.y;
    }();
    return height;
}

PlatformLayout platform2Layout() {
    // Mushrooms grow 10 units from its foot, the bridge lands 6 units from its centre.
    const Placement at = placementOf("platform2Rock.obj");
    const float s = at.scale.y, y = at.position.y;
    float top = (bridgeDeckHeight() - y) / s;
    return {top, (-6.0f - y) / s, 9.0f / s, 7.0f / s, top - (-6.0f - y) / s, 21, {}};
}

PlatformLayout platform3Layout() {
    // The bridge lands on its east side; a log leans on a boulder at its west rim.
    const Placement at = placementOf("platform3Rock.obj");
    const float s = at.scale.y, y = at.position.y;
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
    return {trunkBase("tree4Bark002.obj"), 3.4f, 0.36f, 0.25f, 3.3f, 5, 264, 2.5f, 41};
}

TreeLayout treeBark002Layout() {
    return {trunkBase("treeBark002.obj"), 2.5f, 0.26f, -0.2f, 2.3f, 5, 240, 1.8f, 42};
}

const SkyLayout& skyLayout() {
    // Fitted and scaled, its box is centred where the table places it and has a half-diagonal
    // of twice the table's scale; with the bottom chosen, that fixes the top and the radius.
    static const SkyLayout s = [] {
        const Placement at = placementOf("sky.obj");
        const float halfDiagonal = 2 * at.scale.y, bottom = -40.0f;
        const float halfHeight = at.position.y - bottom;
        return SkyLayout{std::sqrt((halfDiagonal * halfDiagonal - halfHeight * halfHeight) / 2.0f),
                         bottom, 110.0f, at.position.y + halfHeight, 6.0f};
    }();
    return s;
}

namespace {

// Where an object the ground carries meets it: the centre of its lowest points.
struct Contact {
    const Placement* placement;
    Vec3 lowest;
};

// Pads: where each object the ground carries meets it, and the object's contact.
std::vector<Pad> groundPads(const std::map<std::string, Mesh>& models,
                            std::vector<Contact>& contacts) {
    const std::vector<Placement>& placements = scenePlacements();
    std::vector<Mesh> placed(placements.size());
    std::vector<Footprint> footprints(placements.size());
    for (size_t i = 0; i < placements.size(); ++i) {
        auto it = models.find(placements[i].model);
        if (it == models.end())
            continue;
        placed[i] = placeInWorld(it->second, placements[i]);
        footprints[i].bounds = placed[i].bounds();
        footprints[i].lowest =
            *std::min_element(placed[i].positions.begin(), placed[i].positions.end(),
                              [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
    }
    const std::vector<bool> rests = restsOnGround(footprints);
    std::vector<Pad> pads;
    for (size_t i = 0; i < placements.size(); ++i) {
        if (!rests[i])
            continue;
        const Placement& p = placements[i];
        const Mesh& w = placed[i];
        Bounds b = footprints[i].bounds;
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
    return pads;
}

// Between the pads the ground interpolates their heights (inverse square distance to each
// pad's edge), so it flows smoothly from one object to the next; far from them it turns into
// the open meadow. Small swells are added only away from the objects. Also gives the distance
// to the nearest pad's edge, if asked.
float groundHeight(const std::vector<Pad>& pads, float x, float z, float* nearestPad = nullptr) {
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
}

// The ground's mesh is a bintree of right triangles over a (2^k + 1)^2 grid, split where the
// surface bends (the height at a hypotenuse's midpoint departs from the mean of its ends) and
// kept coarse where it is flat or hidden behind the sky. A vertex's error is raised to that of
// every vertex its split leads to, so a split never leaves a crack.
class GroundBintree {
public:
    explicit GroundBintree(const std::vector<Pad>& pads)
        : heights(kRow * kRow), importance(kRow * kRow), error(kRow * kRow, 0.0f) {
        sample(pads);
        for (const Tri& t : roots)
            localError(t);
        bool raised = true;
        while (raised) {
            raised = false;
            for (const Tri& t : roots)
                saturate(t, raised);
        }
    }

    // The smallest tolerance that fits the budget.
    float toleranceFor(size_t budget) const {
        float lo = 0, hi = 2 * kGroundH;
        for (int step = 0; step < 40; ++step) {
            float mid = 0.5f * (lo + hi);
            (trianglesAt(mid) > budget ? lo : hi) = mid;
        }
        return hi;
    }

    Mesh mesh(float tolerance) const {
        Mesh g;
        std::vector<uint32_t> vertexOf(kRow * kRow, UINT32_MAX);
        auto vertexAt = [&](int index) {
            if (vertexOf[index] == UINT32_MAX) {
                float x = worldX(index % kRow), z = worldX(index / kRow);
                vertexOf[index] = g.vertex(
                    {x / kGroundFitted.x, heights[index] / kGroundFitted.y, z / kGroundFitted.z},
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
        return g;
    }

private:
    static constexpr int kLevels = 8, kN = 1 << kLevels, kRow = kN + 1;
    struct Tri {
        int apex, left, right; // grid indices; the hypotenuse runs from left to right
    };
    static constexpr Tri roots[2] = {{kN, kRow* kRow - 1, 0}, {kN * kRow, 0, kRow* kRow - 1}};

    std::vector<float> heights, importance, error;

    static float worldX(int g) { return kGroundS * (-1 + 2.0f * g / kN); }
    static int midpoint(int a, int b) {
        return ((a / kRow + b / kRow) / 2) * kRow + (a % kRow + b % kRow) / 2;
    }
    static bool splittable(const Tri& t) {
        int di = t.left / kRow - t.right / kRow, dj = t.left % kRow - t.right % kRow;
        return di * di + dj * dj > 2; // the hypotenuse spans more than one diagonal cell
    }

    void sample(const std::vector<Pad>& pads) {
        for (int i = 0; i <= kN; ++i)
            for (int j = 0; j <= kN; ++j) {
                float x = worldX(j), z = worldX(i), nearest = 0;
                heights[i * kRow + j] = groundHeight(pads, x, z, &nearest);
                // Where things stand the ground must meet them; beyond the sky nobody sees it.
                float r = std::hypot(x, z);
                importance[i * kRow + j] = (1 + 3 * (1 - smoothstep(3.0f, 15.0f, nearest))) *
                                           lerp(1.0f, 0.2f, smoothstep(310.0f, 340.0f, r));
            }
        // The two far corners (outside the sky) pin the bounding box to [-H, H].
        heights[0] = -kGroundH;
        heights[kRow * kRow - 1] = kGroundH;
    }

    void localError(const Tri& t) {
        if (!splittable(t))
            return;
        int m = midpoint(t.left, t.right);
        float mean = 0.5f * (heights[t.left] + heights[t.right]);
        error[m] = std::max(error[m], std::fabs(heights[m] - mean) * importance[m]);
        localError({m, t.apex, t.left});
        localError({m, t.right, t.apex});
    }

    // Raises every vertex's error to those of the splits below it; says whether any rose.
    float saturate(const Tri& t, bool& raised) {
        if (!splittable(t))
            return 0.0f;
        int m = midpoint(t.left, t.right);
        float below =
            std::max(saturate({m, t.apex, t.left}, raised), saturate({m, t.right, t.apex}, raised));
        if (below > error[m]) {
            error[m] = below;
            raised = true;
        }
        return error[m];
    }

    template <typename Leaf> void walk(const Tri& t, float tolerance, const Leaf& leaf) const {
        if (splittable(t) && error[midpoint(t.left, t.right)] > tolerance) {
            int m = midpoint(t.left, t.right);
            walk({m, t.apex, t.left}, tolerance, leaf);
            walk({m, t.right, t.apex}, tolerance, leaf);
        } else {
            leaf(t);
        }
    }

    size_t trianglesAt(float tolerance) const {
        size_t n = 0;
        for (const Tri& t : roots)
            walk(t, tolerance, [&](const Tri&) { ++n; });
        return n;
    }
};

void reportGround(const Mesh& g, float tolerance, const std::vector<Pad>& pads,
                  const std::vector<Contact>& contacts) {
    std::printf("ground: %.1f x %.1f world units, heights %.1f..%.1f, %zu triangles at a "
                "tolerance of %.3f\n",
                2 * kGroundS, 2 * kGroundS, -kGroundH, kGroundH, g.triangleCount(), tolerance);
    for (const auto& [p, c] : contacts)
        std::printf("  %-20s at (%6.1f, %6.1f): lowest point %6.2f, ground %6.2f\n",
                    p->model.c_str(), p->position.x, p->position.z, c.y,
                    groundHeight(pads, c.x, c.z));
}

} // namespace

Mesh buildGround(const std::map<std::string, Mesh>& models, bool report) {
    std::vector<Contact> contacts;
    const std::vector<Pad> pads = groundPads(models, contacts);
    const GroundBintree tree(pads);
    const float tolerance = tree.toleranceFor(groundBudget);
    Mesh g = tree.mesh(tolerance);
    if (report)
        reportGround(g, tolerance, pads, contacts);
    return g;
}

} // namespace assetgen
