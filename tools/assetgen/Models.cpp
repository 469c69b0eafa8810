// The scene's models, each a short composition of the shape builders. Units are chosen
// per model; the renderer fits most of them to the size the scene gives, so what counts
// here is proportion. The unfitted ones (platforms, trees) are in their own units, placed
// with the scale and position of the scene.
#include "Assets.h"
#include "Atlas.h"
#include "Noise.h"
#include "Random.h"
#include "SceneLayout.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using namespace atlas;

// Adds `piece` with its texture coordinates moved into `region`, transformed by `xf`.
void add(Mesh& m, Mesh piece, const Rect& region, const Affine& xf = Affine{}) {
    piece.mapUv(region);
    m.append(piece, xf);
}

// Adds `piece` and its mirror image across the xz plane's z = 0 (left and right).
void addPair(Mesh& m, const Mesh& piece, const Rect& region, const Affine& xf) {
    add(m, piece, region, xf);
    add(m, piece, region, Affine::scale({1, 1, -1}) * xf);
}

// Placement: translate to `p`, then yaw (about y), pitch (about z, nose up) and roll (about x).
Affine at(const Vec3& p, float yaw = 0, float pitch = 0, float roll = 0) {
    return Affine::translate(p) * Affine::rotateY(yaw) * Affine::rotateZ(pitch) *
           Affine::rotateX(roll);
}

// Ellipsoid with organic unevenness (`bump` as a fraction of the radius).
Mesh blob(const Vec3& r, float bump = 0.04f, uint32_t seed = 1, int seg = 10, int rings = 6,
          float freq = 2.5f) {
    return ellipsoid(r, seg, rings, [=](const Vec3& d) {
        return bump * (fbm3(d * freq + Vec3{seed * 1.7f, 0, 0}, 3, seed) - 0.5f) * 2;
    });
}

// Tapered tube from a to b, bowed towards `bow` (offset of the midpoint). Ends that are
// buried in a body or too thin to see are left open.
Mesh limb(const Vec3& a, const Vec3& b, float r0, float r1, const Vec3& bow = {0, 0, 0},
          int sides = 6, int steps = 2, bool capEnds = true) {
    Vec3 mid = (a + b) * 0.5f + bow;
    return tube(
        curve(a, mid, b, steps), sides, [=](float t) { return lerp(r0, r1, t); }, capEnds);
}

Mesh cone(float r, float h, int seg = 6) {
    return lathe({{r, 0}, {r * 0.6f, h * 0.4f}, {0, h}}, seg);
}

// ---------------------------------------------------------------- animals
// Animals face +x and stand on y = 0.

struct Eyes {
    Vec3 pos; // relative to the head centre (z > 0; mirrored)
    float r;
};

void addEyes(Mesh& m, const Affine& head, const Eyes& e) {
    Mesh ball = ellipsoid({e.r, e.r, e.r * 0.8f}, 6, 4);
    // Turn the ball so its glint (u = 0) looks forwards and a little outwards.
    Affine local = Affine::translate(e.pos) * Affine::rotateY(-25);
    add(m, ball, cell(Eye), head * local);
    add(m, ball, cell(Eye), head * Affine::scale({1, 1, -1}) * local);
}

// Four legs from hips at height `hipY` to the ground; `hoof` adds a dark foot.
void addLegs(Mesh& m, float frontX, float backX, float z, float hipY, float r, bool hoof,
             int limbCell = Limb, float splay = 0) {
    for (float x : {frontX, backX}) {
        Vec3 hip{x, hipY, z}, foot{x + (x > 0 ? 0.02f : -0.02f), hoof ? 0.08f : 0.0f, z + splay};
        Vec3 bow{x > 0 ? 0.03f : -0.06f, 0, 0};
        addPair(m, limb(hip, foot, r, r * 0.75f, bow, 5, 2, false), cell(limbCell), Affine{});
        if (hoof)
            addPair(m, lathe({{r * 0.85f, 0}, {r * 0.8f, 0.1f}, {0, 0.11f}}, 5), cell(Hoof),
                    Affine::translate({foot.x, 0, foot.z}));
        else
            addPair(m, blob({r * 1.6f, r * 0.6f, r * 1.1f}, 0.02f), cell(limbCell),
                    Affine::translate({foot.x + r * 0.6f, r * 0.5f, foot.z}));
    }
}

Mesh sheep(bool grazing, uint32_t seed) {
    Mesh m;
    // The fleece's lumps are what make it a sheep: the body keeps enough of them to break
    // its outline.
    add(m, blob({0.78f, 0.5f, 0.46f}, 0.12f, seed, 16, 9, 4.0f), cell(Body), at({0, 0.92f, 0}));
    add(m, blob({0.3f, 0.32f, 0.3f}, 0.1f, seed + 1, 8, 6, 4.0f), cell(Body),
        at({0.58f, 1.02f, 0}));
    Affine head = grazing ? at({0.92f, 0.42f, 0}, 0, -62) : at({0.95f, 1.12f, 0}, 0, -22);
    add(m, blob({0.28f, 0.17f, 0.16f}, 0.03f, seed + 2), cell(Face), head);
    add(m, blob({0.12f, 0.1f, 0.14f}, 0.1f, seed + 3, 7, 5, 4.0f), cell(Body),
        head * Affine::translate({-0.12f, 0.12f, 0}));
    Mesh ear = blob({0.14f, 0.035f, 0.07f}, 0.02f, 1, 6, 4);
    addPair(m, ear, cell(Face), head * at({-0.06f, 0.08f, 0.17f}, 20, -10, 25));
    addEyes(m, head, {{0.06f, 0.07f, 0.12f}, 0.035f});
    add(m, blob({0.05f, 0.04f, 0.08f}, 0.04f, 1, 5, 3), cell(Nose),
        head * Affine::translate({0.27f, -0.03f, 0}));
    addLegs(m, 0.45f, -0.45f, 0.22f, 0.7f, 0.065f, true);
    add(m, blob({0.12f, 0.16f, 0.11f}, 0.1f, seed + 4, 6, 4, 4.0f), cell(Body),
        at({-0.8f, 0.9f, 0}, 0, -30));
    return m;
}

Mesh ram() {
    Mesh m = sheep(false, 40);
    // Rebuild the head parts in the ram's colours: the sheep's Face cell is the ram's tan
    // face too, so only horns and a heavier brow are added.
    Affine head = at({0.95f, 1.12f, 0}, 0, -22);
    for (float side : {1.0f, -1.0f}) {
        // Spiral beside the head: from the crown back, down and forwards round the ear,
        // widening outwards as it curls.
        std::vector<Vec3> path;
        for (int i = 0; i <= 14; ++i) {
            float t = i / 14.0f;
            float a = t * 1.6f * 2 * kPi;
            float rad = 0.27f * (1 - 0.65f * t);
            path.push_back(
                {-0.12f - rad * std::sin(a), 0.0f + rad * std::cos(a), side * (0.1f + 0.26f * t)});
        }
        add(m, tube(path, 6, [](float t) { return lerp(0.1f, 0.025f, t); }), cell(Horn), head);
    }
    add(m, blob({0.16f, 0.09f, 0.18f}, 0.12f, 41, 7, 5, 4.0f), cell(Body),
        head * Affine::translate({-0.08f, 0.13f, 0}));
    return m;
}

Mesh rabbit() {
    Mesh m;
    add(m, blob({0.5f, 0.44f, 0.4f}, 0.03f, 50, 14, 8), cell(Body), at({-0.05f, 0.46f, 0}, 0, 28));
    add(m, blob({0.26f, 0.3f, 0.3f}, 0.03f, 51), cell(Belly), at({0.24f, 0.55f, 0}, 0, 20));
    addPair(m, blob({0.3f, 0.27f, 0.14f}, 0.03f, 52), cell(Body), at({-0.22f, 0.3f, 0.27f}));
    Affine head = at({0.42f, 0.9f, 0}, 0, -8);
    add(m, blob({0.25f, 0.22f, 0.21f}, 0.02f, 53, 12, 7), cell(Head), head);
    add(m, blob({0.12f, 0.1f, 0.14f}, 0.02f, 54), cell(Belly),
        head * Affine::translate({0.17f, -0.07f, 0}));
    add(m, blob({0.035f, 0.03f, 0.045f}, 0.04f, 1, 5, 3), cell(Nose),
        head * Affine::translate({0.28f, -0.01f, 0}));
    addEyes(m, head, {{0.12f, 0.06f, 0.15f}, 0.05f});
    // The ears are the rabbit: rings along their length keep the long outline.
    Mesh ear = blob({0.085f, 0.36f, 0.035f}, 0.02f, 55, 8, 8);
    Mesh inner = blob({0.055f, 0.3f, 0.02f}, 0.0f, 56, 6, 6);
    Affine earAt = head * at({-0.06f, 0.5f, 0.09f}, 0, 12, -12);
    addPair(m, ear, cell(Head), earAt);
    addPair(m, inner, cell(EarInner), earAt * Affine::translate({0.035f, 0.01f, 0}));
    // Front legs, long hind feet, fluffy tail.
    addPair(m, limb({0.3f, 0.42f, 0.13f}, {0.36f, 0.03f, 0.13f}, 0.055f, 0.045f, {}, 6, 2, false),
            cell(Body), Affine{});
    addPair(m, blob({0.08f, 0.035f, 0.06f}, 0.04f, 1, 6, 4), cell(Belly),
            Affine::translate({0.4f, 0.03f, 0.13f}));
    addPair(m, blob({0.24f, 0.05f, 0.08f}, 0.02f, 1, 8, 4), cell(Body),
            Affine::translate({-0.1f, 0.05f, 0.3f}));
    add(m, blob({0.13f, 0.13f, 0.13f}, 0.12f, 57, 8, 5, 5.0f), cell(Tail),
        Affine::translate({-0.55f, 0.32f, 0}));
    return m;
}

// A bushy tail: an S-curve rising behind the animal.
Mesh bushyTail(const Vec3& base, float height, float lean, float r, uint32_t seed) {
    std::vector<Vec3> path;
    for (int i = 0; i <= 9; ++i) {
        float t = i / 9.0f;
        float x = base.x - lean * std::sin(t * kPi * 0.9f) + lean * 0.6f * t * t * t;
        float y = base.y + height * (1 - std::cos(t * kPi * 0.55f)) * 1.4f;
        path.push_back({x, y, base.z});
    }
    return tube(path, 8, [=](float t) {
        float bulk = r * (0.45f + 0.55f * std::sin(kPi * std::min(1.0f, t * 1.1f + 0.1f)));
        return bulk * (1 + 0.12f * (fbm3({t * 9.0f, 0, 0}, 2, seed) - 0.5f));
    });
}

Mesh squirrel() {
    Mesh m;
    add(m, blob({0.28f, 0.4f, 0.26f}, 0.03f, 60), cell(Body), at({0.02f, 0.45f, 0}, 0, -20));
    add(m, blob({0.17f, 0.3f, 0.18f}, 0.02f, 61), cell(Belly), at({0.13f, 0.48f, 0}, 0, -20));
    addPair(m, blob({0.24f, 0.2f, 0.12f}, 0.03f, 62), cell(Body), at({-0.05f, 0.2f, 0.2f}));
    Affine head = at({0.2f, 0.98f, 0}, 0, -10);
    add(m, blob({0.2f, 0.17f, 0.16f}, 0.02f, 63), cell(Head), head);
    add(m, blob({0.1f, 0.08f, 0.09f}, 0.02f, 64), cell(Belly),
        head * Affine::translate({0.15f, -0.05f, 0}));
    add(m, blob({0.03f, 0.025f, 0.035f}, 0.04f, 1, 5, 3), cell(Nose),
        head * Affine::translate({0.25f, -0.03f, 0}));
    addEyes(m, head, {{0.09f, 0.05f, 0.12f}, 0.042f});
    addPair(m, cone(0.06f, 0.18f, 8), cell(Head), head * at({-0.05f, 0.13f, 0.09f}, 0, 10, -15));
    addPair(m, limb({0.15f, 0.6f, 0.1f}, {0.3f, 0.55f, 0.06f}, 0.04f, 0.03f, {}, 5, 1), cell(Limb),
            Affine{});
    addPair(m, blob({0.18f, 0.04f, 0.06f}, 0.04f, 1, 6, 4), cell(Limb),
            Affine::translate({0.1f, 0.04f, 0.2f}));
    add(m, bushyTail({-0.25f, 0.12f, 0}, 0.75f, 0.42f, 0.19f, 65), cell(Tail), Affine{});
    return m;
}

Mesh chinchilla() {
    Mesh m;
    add(m, blob({0.45f, 0.4f, 0.38f}, 0.05f, 70, 12, 8), cell(Body), at({-0.05f, 0.42f, 0}, 0, 15));
    add(m, blob({0.22f, 0.26f, 0.26f}, 0.03f, 71), cell(Belly), at({0.2f, 0.4f, 0}));
    Affine head = at({0.3f, 0.78f, 0});
    add(m, blob({0.27f, 0.25f, 0.25f}, 0.03f, 72, 12, 7), cell(Head), head);
    add(m, blob({0.04f, 0.03f, 0.05f}, 0.04f, 1, 5, 3), cell(Nose),
        head * Affine::translate({0.27f, -0.04f, 0}));
    addEyes(m, head, {{0.15f, 0.06f, 0.16f}, 0.06f});
    Mesh ear = blob({0.04f, 0.19f, 0.16f}, 0.02f, 73, 8, 5);
    Affine earAt = head * at({-0.08f, 0.26f, 0.15f}, 15, 0, -25);
    addPair(m, ear, cell(Head), earAt);
    addPair(m, blob({0.02f, 0.15f, 0.12f}, 0.04f, 1, 6, 4), cell(EarInner),
            earAt * Affine::translate({0.025f, 0, 0}));
    addPair(m, blob({0.12f, 0.04f, 0.06f}, 0.04f, 1, 6, 4), cell(Limb),
            Affine::translate({0.3f, 0.04f, 0.14f}));
    addPair(m, blob({0.2f, 0.05f, 0.08f}, 0.04f, 1, 6, 4), cell(Limb),
            Affine::translate({-0.1f, 0.05f, 0.25f}));
    add(m, bushyTail({-0.45f, 0.2f, 0}, 0.45f, 0.35f, 0.12f, 74), cell(Tail), Affine{});
    return m;
}

Mesh flyingSquirrel() {
    Mesh m;
    add(m, blob({0.5f, 0.2f, 0.25f}, 0.03f, 80), cell(Body), at({0, 0.32f, 0}));
    add(m, blob({0.4f, 0.12f, 0.2f}, 0.02f, 81), cell(Belly), at({0.02f, 0.24f, 0}));
    Affine head = at({0.55f, 0.45f, 0}, 0, 10);
    add(m, blob({0.2f, 0.16f, 0.17f}, 0.02f, 82), cell(Head), head);
    add(m, blob({0.03f, 0.025f, 0.035f}, 0.04f, 1, 5, 3), cell(Nose),
        head * Affine::translate({0.2f, -0.02f, 0}));
    addEyes(m, head, {{0.1f, 0.05f, 0.12f}, 0.06f});
    addPair(m, blob({0.03f, 0.09f, 0.07f}, 0.04f, 1, 6, 4), cell(Head),
            head * at({-0.07f, 0.15f, 0.1f}, 0, 0, -20));
    // Splayed legs with the gliding membrane stretched between them.
    Vec3 fHip{0.3f, 0.3f, 0.18f}, fFoot{0.58f, 0.02f, 0.55f}, bHip{-0.3f, 0.3f, 0.18f},
        bFoot{-0.55f, 0.02f, 0.55f};
    addPair(m, limb(fHip, fFoot, 0.045f, 0.035f, {0, 0.1f, 0}, 5, 2, false), cell(Limb), Affine{});
    addPair(m, limb(bHip, bFoot, 0.05f, 0.035f, {0, 0.1f, 0}, 5, 2, false), cell(Limb), Affine{});
    for (float side : {1.0f, -1.0f}) {
        std::vector<Vec2> outline = {{0.3f, 0.15f},  {0.55f, 0.52f},  {0.25f, 0.56f},
                                     {0.0f, 0.6f},   {-0.25f, 0.56f}, {-0.52f, 0.52f},
                                     {-0.3f, 0.15f}, {0.0f, 0.2f}};
        Mesh top = flatShape(outline);
        // Sag the membrane between the limbs.
        for (Vec3& p : top.positions)
            p.y = 0.28f -
                  0.08f * std::sin(kPi * clamp01((p.z - 0.15f) / 0.45f)) *
                      (1 - std::fabs(p.x) / 0.6f) +
                  0.05f * std::fabs(p.z - 0.15f);
        Mesh under = top;
        under.flipWinding();
        under.transform(Affine::translate({0, -0.01f, 0}));
        top.append(under);
        add(m, top, cell(Membrane), Affine::scale({1, 1, side}));
    }
    add(m, blob({0.45f, 0.05f, 0.15f}, 0.05f, 83, 10, 4), cell(Tail), at({-0.9f, 0.16f, 0}, 0, 8));
    return m;
}

Mesh monkey() {
    Mesh m;
    add(m, blob({0.28f, 0.42f, 0.26f}, 0.03f, 90, 9, 6), cell(Body), at({-0.02f, 0.8f, 0}, 0, -8));
    add(m, blob({0.18f, 0.3f, 0.2f}, 0.02f, 91, 8, 5), cell(Belly), at({0.09f, 0.78f, 0}, 0, -8));
    Affine head = at({0.05f, 1.4f, 0}, 0, 5);
    add(m, blob({0.28f, 0.27f, 0.28f}, 0.03f, 92, 12, 7), cell(Head), head);
    add(m, blob({0.12f, 0.2f, 0.22f}, 0.02f, 93, 8, 5), cell(Face),
        head * Affine::translate({0.17f, -0.04f, 0}));
    add(m, blob({0.1f, 0.07f, 0.11f}, 0.02f, 94, 7, 4), cell(Face),
        head * Affine::translate({0.25f, -0.12f, 0}));
    add(m, blob({0.03f, 0.02f, 0.04f}, 0.04f, 1, 5, 3), cell(Nose),
        head * Affine::translate({0.34f, -0.09f, 0}));
    addEyes(m, head, {{0.24f, 0.03f, 0.1f}, 0.06f});
    Mesh ear = blob({0.05f, 0.2f, 0.17f}, 0.02f, 95, 8, 4);
    addPair(m, ear, cell(Head), head * at({-0.02f, 0.12f, 0.3f}, 0, 0, -55));
    addPair(m, blob({0.02f, 0.15f, 0.13f}, 0.04f, 1, 6, 4), cell(EarInner),
            head * at({0.02f, 0.12f, 0.3f}, 0, 0, -55));
    // Arms reaching down to the knees, legs folded in a crouch, hands and feet.
    addPair(m,
            limb({0.0f, 1.08f, 0.26f}, {0.26f, 0.42f, 0.34f}, 0.075f, 0.06f, {-0.05f, 0, 0.06f}, 6,
                 2, false),
            cell(Limb), Affine{});
    addPair(m, blob({0.08f, 0.06f, 0.07f}, 0.04f, 1, 6, 4), cell(Face),
            Affine::translate({0.28f, 0.37f, 0.34f}));
    addPair(m, limb({-0.05f, 0.5f, 0.15f}, {0.25f, 0.3f, 0.25f}, 0.1f, 0.07f, {}, 6, 2, false),
            cell(Limb), Affine{});
    addPair(m, limb({0.25f, 0.3f, 0.25f}, {0.15f, 0.04f, 0.22f}, 0.07f, 0.055f, {}, 6, 2, false),
            cell(Limb), Affine{});
    addPair(m, blob({0.15f, 0.04f, 0.08f}, 0.04f, 1, 6, 4), cell(Face),
            Affine::translate({0.2f, 0.04f, 0.22f}));
    // Long tail curling up behind.
    std::vector<Vec3> tail;
    for (int i = 0; i <= 14; ++i) {
        float t = i / 14.0f;
        float a = t * 1.6f * kPi;
        float rad = 0.55f * (1 - 0.6f * t);
        tail.push_back({-0.25f - 0.3f * t - rad * std::sin(a) * 0.8f,
                        0.45f + 0.55f - rad * std::cos(a), -0.05f * t});
    }
    add(m, tube(tail, 5, [](float t) { return lerp(0.07f, 0.03f, t); }), cell(Tail), Affine{});
    return m;
}

Mesh rat(int pose) {
    Mesh m;
    float pitch = pose == 1 ? 32.0f : 0.0f;
    Affine body = pose == 1 ? at({-0.12f, 0.38f, 0}, 0, pitch)
                            : at({0, 0.26f, 0}, 0, pose == 2 ? -6.0f : 0.0f);
    add(m, blob({0.45f, 0.24f, 0.22f}, 0.03f, 100 + pose, 12, 7), cell(Body), body);
    add(m, blob({0.35f, 0.15f, 0.16f}, 0.02f, 103, 8, 5), cell(Belly),
        body * Affine::translate({0.02f, -0.08f, 0}));
    Affine head =
        body * at({0.48f, 0.06f, 0}, 0, pose == 2 ? -25.0f : (pose == 1 ? -40.0f : -5.0f));
    add(m, blob({0.26f, 0.14f, 0.14f}, 0.02f, 104, 8, 6), cell(Head), head);
    add(m, blob({0.035f, 0.03f, 0.035f}, 0.04f, 1, 5, 3), cell(Nose),
        head * Affine::translate({0.26f, 0, 0}));
    addEyes(m, head, {{0.08f, 0.07f, 0.09f}, 0.035f});
    Mesh ear = blob({0.03f, 0.09f, 0.08f}, 0.02f, 1, 6, 4);
    addPair(m, ear, cell(EarInner), head * at({-0.05f, 0.13f, 0.1f}, 0, 0, -30));
    // Legs: on all fours, or squatting on the hind legs.
    if (pose == 1) {
        addPair(m, blob({0.22f, 0.05f, 0.07f}, 0.04f, 1, 6, 4), cell(Limb),
                Affine::translate({-0.2f, 0.04f, 0.16f}));
        addPair(m, limb({0.12f, 0.7f, 0.1f}, {0.22f, 0.52f, 0.08f}, 0.035f, 0.03f, {}, 4, 1),
                cell(Limb), Affine{});
    } else {
        for (float x : {0.28f, -0.25f}) {
            addPair(
                m, limb({x, 0.2f, 0.14f}, {x + 0.05f, 0.02f, 0.16f}, 0.04f, 0.03f, {}, 4, 1, false),
                cell(Limb), Affine{});
            addPair(m, blob({0.06f, 0.025f, 0.04f}, 0.04f, 1, 5, 3), cell(Limb),
                    Affine::translate({x + 0.08f, 0.02f, 0.16f}));
        }
    }
    // Long naked tail.
    std::vector<Vec3> tail;
    Vec3 root = pose == 1 ? Vec3{-0.45f, 0.12f, 0} : Vec3{-0.42f, 0.22f, 0};
    for (int i = 0; i <= 10; ++i) {
        float t = i / 10.0f;
        float curl = pose == 2 ? std::sin(t * kPi * 1.2f) * 0.5f : std::sin(t * kPi * 1.5f) * 0.18f;
        tail.push_back({root.x - t * (pose == 2 ? 0.6f : 0.95f),
                        std::max(0.03f, root.y * (1 - t * 1.6f)), curl});
    }
    add(m, tube(tail, 4, [](float t) { return lerp(0.05f, 0.012f, t); }), cell(Tail), Affine{});
    return m;
}

Mesh bird(bool flying) {
    Mesh m;
    Affine body = at({0, flying ? 0.3f : 0.34f, 0}, 0, flying ? 0.0f : 18.0f);
    add(m, blob({0.3f, 0.19f, 0.18f}, 0.02f, 110, 9, 6), cell(Body), body);
    add(m, blob({0.22f, 0.14f, 0.14f}, 0.02f, 111, 7, 5), cell(Belly),
        body * Affine::translate({0.04f, -0.07f, 0}));
    Affine head = body * at({0.28f, 0.15f, 0}, 0, flying ? 0.0f : -15.0f);
    add(m, blob({0.14f, 0.13f, 0.12f}, 0.02f, 112, 8, 5), cell(Head), head);
    add(m, cone(0.05f, 0.16f, 5), cell(Beak), head * at({0.12f, -0.01f, 0}, 0, -90));
    addEyes(m, head, {{0.07f, 0.04f, 0.08f}, 0.03f});
    // Tail fan pointing back, wings from the shoulders (feather cut-outs on cards).
    Mesh tailCard = card(0.3f, 0.42f, 0.05f, 2, false);
    add(m, tailCard, cell(TailCard), body * at({-0.22f, 0.02f, 0}, 0, 100, 90));
    Mesh wing = card(0.42f, flying ? 0.95f : 0.5f, flying ? -0.12f : 0.02f, 3, false);
    if (flying) {
        // Spread: the card's length runs outwards along z with a slight upward dihedral.
        add(m, wing, cell(WingCard), body * at({-0.02f, 0.06f, 0.1f}, 0, 0, -78));
        add(m, wing, cell(WingCard),
            body * at({-0.02f, 0.06f, -0.1f}, 0, 0, 78) * Affine::scale({1, 1, -1}));
    } else {
        // Folded along the flanks, tips pointing back.
        addPair(m, wing, cell(WingCard), body * at({0.12f, 0.05f, 0.17f}, 8, 100, 90));
        // Legs down to the perch.
        addPair(m,
                limb({0.02f, 0.2f, 0.06f}, {0.04f, 0.0f, 0.06f}, 0.018f, 0.014f, {0, 0, 0}, 3, 1),
                cell(Beak), Affine{});
    }
    return m;
}

// ---------------------------------------------------------------- plants and fungi

struct FlowerKind {
    int petalCell;
    int petals;      // 0: bell, 1: cup (tulip)
    float size;      // head radius
    float petalWide; // petal width relative to length
};

// One flower head facing up at the origin. A head is a few pixels across in the scene, so
// each petal is a single fold of four or five triangles and the centre a low cone.
Mesh flowerHead(const FlowerKind& k, uint32_t seed) {
    Mesh m;
    Rng rng(seed);
    if (k.petals == 0) {
        // Hanging bell.
        Mesh bell =
            lathe({{0, 0}, {k.size * 0.55f, -0.2f * k.size}, {k.size * 0.95f, -1.3f * k.size}}, 5);
        bell.flipWinding(); // open side down: show the outside
        add(m, bell, cell(k.petalCell));
        return m;
    }
    if (k.petals == 1) {
        // Tulip: a cup of upright petals.
        for (int i = 0; i < 4; ++i)
            add(m, petal(k.size * 1.6f, k.size * 1.25f, -0.25f * k.size, 0.3f, true),
                cell(k.petalCell), at({0, 0, 0}, i * 90.0f + 45.0f, 0, -14));
        return m;
    }
    for (int i = 0; i < k.petals; ++i) {
        float yaw = i * 360.0f / k.petals + rng.range(-6, 6);
        add(m, petal(k.size, k.size * k.petalWide, 0.1f * k.size, 0.0f, k.petals <= 6),
            cell(k.petalCell), Affine::rotateY(yaw) * Affine::rotateX(-82));
    }
    add(m, lathe({{k.size * 0.3f, 0}, {0, k.size * 0.15f}}, 5), cell(FlowerCentre),
        Affine::translate({0, 0.02f * k.size, 0}));
    return m;
}

struct PatchSpec {
    float radius; // of the patch
    int clumps;   // leaf rosettes
    int leavesPerClump;
    float leafLen, leafWid;
    int leafCell;
    std::vector<FlowerKind> flowers; // chosen in turn
    int flowerCount;
    float stemMin, stemMax;
    uint32_t seed;
};

// A patch of leaf rosettes with flowers on stems rising above them.
Mesh flowerPatch(const PatchSpec& s) {
    Mesh m;
    Rng rng(s.seed);
    auto inDisc = [&](float spread) {
        float a = rng.range(0, 2 * kPi), r = s.radius * spread * std::sqrt(rng.unit());
        return Vec3{std::cos(a) * r, 0, std::sin(a) * r};
    };
    for (int c = 0; c < s.clumps; ++c) {
        Vec3 base = inDisc(0.9f);
        float sz = rng.range(0.7f, 1.2f) * (1 - 0.35f * length(base) / s.radius);
        for (int l = 0; l < s.leavesPerClump; ++l) {
            float yaw = l * 360.0f / s.leavesPerClump + rng.range(-20, 20);
            float tilt = rng.range(-55, -25);
            // Two triangles bent once along the length: many leaves fill a patch better than
            // a few finely shaped ones.
            add(m, petal(s.leafLen * sz, s.leafWid * sz, 0.35f * s.leafLen * sz, 0.0f, false),
                cell(s.leafCell), at(base, yaw, 0, tilt));
        }
    }
    for (int f = 0; f < s.flowerCount; ++f) {
        const FlowerKind& k = s.flowers[f % s.flowers.size()];
        Vec3 base = inDisc(0.8f);
        float h = rng.range(s.stemMin, s.stemMax) * (1 - 0.3f * length(base) / s.radius);
        Vec3 top = base + Vec3{rng.range(-0.15f, 0.15f) * h, h, rng.range(-0.15f, 0.15f) * h};
        Vec3 bow{rng.range(-0.1f, 0.1f) * h, 0, rng.range(-0.1f, 0.1f) * h};
        if (k.petals == 0)
            bow = bow + Vec3{0.25f * h, 0, 0};
        // Stems are thinner than a pixel in the scene: a bent three-sided prism.
        add(m,
            limb(base, top, 0.035f * s.stemMax * 0.5f, 0.025f * s.stemMax * 0.5f, bow, 3,
                 k.petals == 0 ? 2 : 1, false),
            cell(Stem));
        if (k.petals == 0) {
            // Bells hang along the arching tip.
            for (int b = 0; b < 2; ++b) {
                Vec3 p = top + Vec3{-0.22f * b * k.size * 3, -0.37f * b * k.size * 2, 0};
                add(m, flowerHead(k, s.seed + f * 7 + b), Rect{0, 0, 1, 1}, Affine::translate(p));
            }
        } else {
            add(m, flowerHead(k, s.seed + f * 7), Rect{0, 0, 1, 1},
                at(top, rng.range(0, 360), rng.range(-12, 12), rng.range(-12, 12)));
        }
    }
    return m;
}

// Crossed upright cards (alpha cut-outs) for tufts.
Mesh tuft(const std::vector<int>& cells, int cards, float w, float h, float radius, uint32_t seed) {
    Mesh m;
    Rng rng(seed);
    for (int i = 0; i < cards; ++i) {
        float a = rng.range(0, 2 * kPi), r = radius * std::sqrt(rng.unit());
        float sz = rng.range(0.75f, 1.15f);
        add(m, card(w * sz, h * sz, rng.range(0.0f, 0.2f) * h, 2, false),
            cell(cells[i % cells.size()]),
            at({std::cos(a) * r, 0, std::sin(a) * r}, rng.range(0, 360), 0, rng.range(-8, 8)));
    }
    // Foliage cards are lit like a soft dome rather than like flat planes.
    Bounds b = m.bounds();
    Vec3 c = b.centre();
    c.y = b.min.y - (b.max.y - b.min.y);
    for (const Vec3& p : m.positions)
        m.normals.push_back(normalize(p - c));
    return m;
}

struct CapSpec {
    float stemR, stemH, capR, capH;
    float lean; // degrees
    int capCell;
    float flare; // rim turned down (0) or up (< 0)
};

Mesh mushroomOne(const CapSpec& s, uint32_t seed) {
    Mesh m;
    float r = s.stemR;
    Mesh stem = lathe(
        {{r * 1.3f, 0}, {r * 1.05f, s.stemH * 0.3f}, {r * 0.85f, s.stemH}}, 7,
        [=](float a, float t) {
            return 1 + 0.08f * (fbm3({std::cos(a) * 2, t * 3, std::sin(a) * 2}, 2, seed) - 0.5f);
        });
    Affine tiltXf = Affine::rotateZ(s.lean);
    add(m, stem, cell(MushStem), tiltXf);
    float y0 = s.stemH * 0.9f;
    Mesh cap = lathe(
        {{s.capR, y0 - s.flare},
         {s.capR * 0.95f, y0 + s.capH * 0.35f},
         {s.capR * 0.65f, y0 + s.capH * 0.85f},
         {0, y0 + s.capH}},
        11, [=](float a, float t) {
            return 1 + 0.05f * (fbm3({std::cos(a) * 2, t, std::sin(a) * 2}, 2, seed + 1) - 0.5f);
        });
    add(m, cap, cell(s.capCell), tiltXf);
    Mesh gills = lathe({{s.capR, y0 - s.flare}, {s.stemR, y0 + s.capH * 0.1f}}, 11);
    add(m, gills, cell(Gills), tiltXf);
    return m;
}

Mesh mushroomCluster(const std::vector<CapSpec>& caps, const std::vector<Vec3>& spots,
                     uint32_t seed) {
    Mesh m;
    for (size_t i = 0; i < caps.size(); ++i)
        add(m, mushroomOne(caps[i], seed + static_cast<uint32_t>(i) * 11), Rect{0, 0, 1, 1},
            at(spots[i], static_cast<float>(i) * 97.0f));
    return m;
}

// ---------------------------------------------------------------- stone and wood

Mesh rock(const Vec3& r, float rough, float facet, uint32_t seed, int seg = 10, int rings = 7) {
    Mesh m = ellipsoid(r, seg, rings, [=](const Vec3& d) {
        float n = fbm3(d * 1.6f + Vec3{seed * 3.1f, 0, 0}, 4, seed) - 0.5f;
        // Flatten the underside so it sits on the ground.
        float flat = d.y < -0.4f ? (d.y + 0.4f) * 0.8f : 0.0f;
        return rough * n * 2 + facet * std::floor(n * 4) / 4 - flat * 0.0f;
    });
    for (Vec3& p : m.positions)
        p.y = std::max(p.y, -r.y * 0.75f);
    // The stone image tiles: repeat it so the grain stays fine.
    for (Vec2& t : m.uvs)
        t = {t.x * 3, t.y * 2};
    return m;
}

Mesh log(float length, float radius, bool big, uint32_t seed) {
    Mesh m;
    std::vector<Vec3> path;
    for (int i = 0; i <= 4; ++i) {
        float t = i / 4.0f;
        path.push_back({0.05f * radius * std::sin(t * 5), 0.04f * radius * std::sin(t * 3 + 1),
                        (t - 0.5f) * length});
    }
    Mesh body = tube(
        path, 10,
        [=](float t) {
            return radius * (1 + 0.08f * (fbm3({t * 6, 0, 0}, 2, seed) - 0.5f) - 0.12f * t);
        },
        false);
    add(m, body, cell(Bark));
    for (int end = 0; end < 2; ++end) {
        std::vector<Vec2> circle;
        float r = radius * (end == 0 ? 1.0f : 0.88f);
        for (int i = 0; i < 10; ++i) {
            float a = 2 * kPi * i / 10;
            circle.push_back({std::cos(a) * r, std::sin(a) * r});
        }
        Mesh disc = flatShape(circle);
        Vec3 c = path[end == 0 ? 0 : path.size() - 1];
        // The disc faces +y; turn it to face out of the log's end.
        add(m, disc, cell(EndGrain),
            Affine::translate(c) * Affine::rotateX(end == 0 ? -90.0f : 90.0f));
    }
    Rng rng(seed);
    for (int b = 0; b < (big ? 3 : 2); ++b) {
        float z = rng.range(-0.35f, 0.35f) * length;
        float a = rng.range(0.2f, 2.9f);
        Vec3 root{std::cos(a) * radius * 0.8f, std::sin(a) * radius * 0.8f, z};
        Vec3 tip = root + Vec3{std::cos(a), std::sin(a), 0.6f} * (radius * rng.range(0.7f, 1.2f));
        add(m, limb(root, tip, radius * 0.28f, radius * 0.18f, {0, 0, 0}, 5, 1), cell(Bark));
    }
    // Moss along the top.
    add(m, blob({radius * 0.6f, radius * 0.18f, length * 0.25f}, 0.15f, seed + 3, 8, 4, 4),
        cell(Moss), Affine::translate({0, radius * 0.9f, length * 0.1f}));
    if (big) {
        for (int f = 0; f < 9; ++f) {
            float z = rng.range(-0.45f, 0.45f) * length;
            float a = rng.range(0.3f, 2.8f);
            Vec3 p{std::cos(a) * radius * 0.85f, std::sin(a) * radius * 0.85f, z};
            add(m, card(radius * 0.9f, radius * 1.4f, radius * 0.3f, 1, true), cell(FernFringe),
                at(p, rng.range(0, 360), (a - kPi / 2) * -40, 0));
        }
    }
    return m;
}

Mesh stump() {
    Mesh m;
    auto lobes = [](float a, float t) {
        float root =
            std::pow(std::fabs(std::cos(a * 2.5f)), 4.0f) * (1 - smoothstep(0.0f, 0.45f, t));
        return 1 + 0.45f * root +
               0.05f * (fbm3({std::cos(a) * 3, t * 2, std::sin(a) * 3}, 2, 120) - 0.5f);
    };
    Mesh side = lathe({{1.15f, -0.1f}, {1.0f, 0.15f}, {0.9f, 0.45f}, {0.84f, 1.2f}}, 20, lobes);
    add(m, side, cell(Bark));
    std::vector<Vec2> top;
    for (int i = 0; i < 20; ++i) {
        float a = 2 * kPi * i / 20;
        top.push_back({0.84f * std::cos(a), -0.84f * std::sin(a)});
    }
    Mesh disc = flatShape(top);
    for (Vec3& p : disc.positions)
        p.y = 1.2f + 0.05f * std::sin(p.x * 4) * std::cos(p.z * 3);
    add(m, disc, cell(EndGrain));
    // A splinter standing up at one side of the cut.
    add(m, lathe({{0.25f, 0}, {0.12f, 0.35f}, {0, 0.5f}}, 5), cell(Bark),
        Affine::translate({-0.55f, 1.15f, 0.3f}));
    return m;
}

// Fence of `posts` posts spaced `gap` apart along x, with two rails.
Mesh fence(int posts, float gap, uint32_t seed) {
    Mesh m;
    Rng rng(seed);
    float half = gap * (posts - 1) / 2;
    const float height = 1.05f;
    for (int i = 0; i < posts; ++i) {
        float x = -half + gap * i;
        Mesh post = lathe({{0.1f, -0.15f}, {0.1f, height - 0.08f}, {0.02f, height}}, 4);
        add(m, post, cell(PostWood),
            Affine::translate({x, 0, 0}) * Affine::rotateY(45 + rng.range(-8, 8)) *
                Affine::rotateZ(rng.range(-3, 3)));
    }
    for (float y : {0.42f, 0.82f}) {
        for (int i = 0; i + 1 < posts; ++i) {
            float x0 = -half + gap * i - 0.12f, x1 = x0 + gap + 0.24f;
            float dy0 = rng.range(-0.03f, 0.03f), dy1 = rng.range(-0.03f, 0.03f);
            Mesh rail = box({x0, -0.06f, -0.03f}, {x1, 0.06f, 0.03f});
            for (Vec3& p : rail.positions)
                p.y += lerp(dy0, dy1, (p.x - x0) / (x1 - x0));
            for (Vec2& t : rail.uvs)
                t = {t.x, t.y};
            add(m, rail, cell(Plank), Affine::translate({0, y, 0.11f * (i % 2 ? 1 : -1)}));
        }
    }
    return m;
}

} // namespace

// ---------------------------------------------------------------- unfitted pairs and big props
// Declared in SceneLayout.h: they depend on where the scene puts them.

Mesh bridgeModel() {
    Mesh m;
    const float half = BridgeLayout::halfLength, width = BridgeLayout::halfWidth;
    const int planks = 34;
    auto deckY = [&](float x) { return -BridgeLayout::sag * (1 - (x / half) * (x / half)); };
    Rng rng(130);
    for (int i = 0; i < planks; ++i) {
        float x = -half + (i + 0.5f) * (2 * half / planks);
        float y = deckY(x);
        float slope = std::atan(2 * BridgeLayout::sag * x / (half * half)) * 180 / kPi;
        Mesh plank = box({-0.55f, -0.25f, -width}, {0.55f, 0.0f, width});
        add(m, plank, cell(Plank), at({x, y, 0}, rng.range(-3, 3), slope + rng.range(-2, 2)));
    }
    // Posts at both ends, hand ropes and the ropes that carry the deck.
    for (float end : {-1.0f, 1.0f})
        for (float side : {-1.0f, 1.0f})
            add(m,
                limb({end * (half - 0.4f), -2.0f, side * (width + 0.2f)},
                     {end * (half - 0.4f), BridgeLayout::postHeight, side * (width + 0.2f)}, 0.35f,
                     0.3f, {0, 0, 0}, 6, 1),
                cell(PostWood));
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec3> hand, under;
        for (int i = 0; i <= 12; ++i) {
            float x = -(half - 0.4f) + i * (2 * (half - 0.4f) / 12);
            float sagRope = -BridgeLayout::sag * 0.8f * (1 - (x / half) * (x / half));
            hand.push_back({x, BridgeLayout::postHeight - 0.4f + sagRope, side * (width + 0.2f)});
            under.push_back({x, deckY(x) + 0.05f, side * (width - 0.1f)});
        }
        // Ropes are a pixel or two wide: four sides and a knot every plank or two.
        add(m, tube(hand, 4, [](float) { return 0.12f; }), cell(Rope));
        add(m, tube(under, 4, [](float) { return 0.12f; }), cell(Rope));
        for (int i = 1; i < 12; ++i) {
            const Vec3 &a = hand[i], &b = under[i];
            add(m, limb(a, b, 0.07f, 0.07f, {0, 0, 0}, 3, 1, false), cell(Rope));
        }
    }
    return m;
}

Mesh platformModel(const PlatformLayout& p, bool grass) {
    // A rock column with a grassy top; the grass mat droops over the rim.
    auto crag = [&](float a, float t) {
        Vec3 q{std::cos(a) * 1.8f, t * p.height * 0.9f, std::sin(a) * 1.8f};
        float n = fbm3(q + Vec3{p.seed * 1.3f, 0, 0}, 4, p.seed) - 0.5f;
        return 1 + 0.28f * n;
    };
    const float top = p.top, r = p.topRadius;
    if (grass) {
        Mesh cap = lathe({{r * 1.03f, top - 0.22f},
                          {r * 1.02f, top - 0.05f},
                          {r * 0.85f, top},
                          {0, top + 0.02f}},
                         24, crag);
        for (size_t i = 0; i < cap.positions.size(); ++i)
            cap.uvs[i] = {cap.positions[i].x * 0.6f, cap.positions[i].z * 0.6f};
        return cap;
    }
    const float bottom = p.bottom;
    std::vector<Vec2> profile = {{p.baseRadius * 1.1f, bottom},
                                 {p.baseRadius, bottom + (top - bottom) * 0.2f},
                                 {p.baseRadius * 0.92f, bottom + (top - bottom) * 0.45f},
                                 {p.baseRadius * 0.97f, bottom + (top - bottom) * 0.65f},
                                 {r * 0.92f, top - (top - bottom) * 0.12f},
                                 {r, top - 0.2f},
                                 {r * 0.8f, top - 0.04f},
                                 {0, top - 0.04f}};
    Mesh rockMesh = lathe(profile, 24, crag);
    for (size_t i = 0; i < rockMesh.positions.size(); ++i) {
        const Vec3& q = rockMesh.positions[i];
        float around = std::atan2(q.z, q.x) / (2 * kPi) + 0.5f;
        rockMesh.uvs[i] = {around * std::round(p.baseRadius * 2.2f), q.y * 0.35f};
    }
    for (const PlatformLayout::Boulder& b : p.boulders) {
        Mesh bl = rock(b.radii, 0.12f, 0.05f, p.seed + 9, 8, 5);
        rockMesh.append(bl, Affine::translate(b.centre));
    }
    return rockMesh;
}

Mesh mesaModel() {
    // A tall rock mesa with a grassy top (fitted: sizes in world units).
    Mesh m;
    auto crag = [](float a, float t) {
        Vec3 q{std::cos(a) * 2.5f, t * 6, std::sin(a) * 2.5f};
        return (1 + 0.22f * (fbm3(q, 4, 140) - 0.5f)) * (1.0f + 0.0f * t);
    };
    const MesaLayout& s = mesaLayout();
    std::vector<Vec2> profile = {
        {1.18f, s.bottom},      {1.1f, s.bottom + 6},  {1.0f, 0.0f},
        {0.92f, s.top * 0.45f}, {0.86f, s.top * 0.8f}, {0.88f, s.top - 1.2f},
        {0.8f, s.top - 0.3f},   {0.6f, s.top},         {0, s.top + 0.15f}};
    Mesh body = lathe(profile, 28, crag);
    for (size_t i = 0; i < body.positions.size(); ++i) {
        Vec3& q = body.positions[i];
        q.x *= s.radiusX;
        q.z *= s.radiusZ;
        float around = std::atan2(q.z, q.x) / (2 * kPi) + 0.5f;
        float v = (q.y - s.bottom) / (s.top - s.bottom);
        // Rock up to the rim, the grass region on the top surface.
        Rect rockR = platformRock(), grassR = platformGrass();
        body.uvs[i] = q.y > s.top - 0.35f
                          ? grassR.map({around * 3 - std::floor(around * 3),
                                        0.3f + 0.6f * clamp01((q.y - s.top + 0.35f) / 0.5f)})
                          : rockR.map({around, clamp01(v * 1.05f)});
    }
    m.append(body);
    return m;
}

Mesh treeModel(const TreeLayout& t, bool leaves) {
    Mesh bark, foliage;
    Rng rng(t.seed);
    struct Branch {
        Vec3 a, b;
        float r;
        int depth;
    };
    std::vector<Branch> stack;
    // Trunk, slightly leaning, flared at the base.
    Vec3 base{0, t.base, 0}, forkAt{t.lean, t.base + t.trunkHeight, t.lean * 0.5f};
    std::vector<Vec3> trunkPath =
        curve(base, (base + forkAt) * 0.5f + Vec3{-t.lean * 0.6f, 0, 0}, forkAt, 5);
    add(bark,
        tube(trunkPath, 9,
             [&](float s) {
                 return t.trunkRadius * (1 + 0.6f * std::pow(1 - s, 6.0f)) * lerp(1.0f, 0.7f, s);
             }),
        Rect{0, 0, 2, std::round(t.trunkHeight / (t.trunkRadius * 6)) + 1});
    for (int i = 0; i < t.limbs; ++i) {
        float yaw = i * 360.0f / t.limbs + rng.range(-20, 20);
        float out = rng.range(35, 55);
        Vec3 dir = Affine::rotateY(yaw).apply(Affine::rotateZ(-out).apply({0, 1, 0}));
        stack.push_back({forkAt, forkAt + dir * (t.crownRadius * rng.range(0.7f, 0.95f)),
                         t.trunkRadius * 0.6f, 0});
    }
    stack.push_back({forkAt, forkAt + Vec3{0, t.crownRadius * 1.1f, 0}, t.trunkRadius * 0.55f, 0});
    std::vector<Vec3> tips;
    while (!stack.empty()) {
        Branch br = stack.back();
        stack.pop_back();
        Vec3 bow{rng.range(-0.1f, 0.1f), 0.15f, rng.range(-0.1f, 0.1f)};
        bow = bow * length(br.b - br.a);
        add(bark,
            limb(br.a, br.b, br.r, br.r * 0.6f, bow, br.depth == 0 ? 6 : 4, br.depth == 0 ? 3 : 1,
                 false),
            Rect{0, 0, 1, 2});
        if (br.depth < 2) {
            for (int k = 0; k < 2; ++k) {
                Vec3 d = normalize(br.b - br.a);
                Vec3 side =
                    normalize(cross(d, {rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)}));
                Vec3 nd = normalize(d + side * 0.8f + Vec3{0, 0.3f, 0});
                float len = length(br.b - br.a) * 0.6f;
                stack.push_back({br.b, br.b + nd * len, br.r * 0.6f, br.depth + 1});
            }
        } else {
            tips.push_back(br.b);
        }
    }
    if (!leaves)
        return bark;
    // Leaf-cluster cards around the branch tips and through the crown, facing outwards.
    Vec3 crownCentre = forkAt + Vec3{0, t.crownRadius * 0.75f, 0};
    int perTip = t.cards / static_cast<int>(tips.size());
    for (const Vec3& tip : tips)
        for (int k = 0; k < perTip; ++k) {
            Vec3 off{rng.range(-1, 1), rng.range(-0.6f, 1), rng.range(-1, 1)};
            Vec3 p = tip + off * (t.cardSize * 0.9f);
            Vec3 out = normalize(p - crownCentre +
                                 Vec3{rng.range(-0.4f, 0.4f), 0.3f, rng.range(-0.4f, 0.4f)});
            Mesh c = card(t.cardSize, t.cardSize, t.cardSize * 0.15f, 1, false);
            c.transform(Affine::translate({0, -t.cardSize * 0.5f, 0}));
            // Card faces +z: turn +z to the outward direction, random spin about it.
            Affine face = alignY(out) * Affine::rotateX(-90) * Affine::rotateZ(rng.range(0, 360));
            add(foliage, c, leafCluster(rng.below(4)), Affine::translate(p) * face);
        }
    for (const Vec3& p : foliage.positions) {
        Vec3 d = p - crownCentre;
        d.y *= 0.8f;
        foliage.normals.push_back(normalize(d + Vec3{0, t.crownRadius * 0.35f, 0}));
    }
    return foliage;
}

// Each model's triangle budget sits beside its recipe. The renderer pays for every triangle on
// the main thread and shades every 4 x 4 block a triangle touches, so a model gets the
// triangles its size on screen can show: outlines first, nothing for bumps below a pixel.
std::vector<ModelAsset> modelAssets() {
    // Fewer heads than a meadow has, each a little larger, so the colour still carries.
    const FlowerKind daisy{PetalWhite, 9, 0.56f, 0.4f}, buttercup{PetalYellow, 5, 0.45f, 0.8f},
        pink{PetalPink, 6, 0.47f, 0.6f}, purple{PetalPurple, 6, 0.38f, 0.55f},
        bell{PetalBlue, 0, 0.25f, 1.0f}, tulipRed{PetalRed, 1, 0.45f, 1.0f},
        tulipOrange{PetalOrange, 1, 0.45f, 1.0f}, sunny{PetalOrange, 10, 0.9f, 0.38f},
        bigPurple{PetalPurple, 7, 0.55f, 0.5f};
    // Patches: radius, rosettes x leaves, leaf size, flowers and their stems. The rock
    // platforms are sunk deep in the ground, the bridge spans between them, the crowns sit on
    // their trunks and one bird flies: the ground is shaped under none of them.
    return {
        {"sky.obj", 950, skyModel, Footing::Around},
        {"platform2Rock.obj", 320, [] { return platformModel(platform2Layout(), false); },
         Footing::Apart},
        {"platform2Grass.obj", 120, [] { return platformModel(platform2Layout(), true); },
         Footing::Apart},
        {"platform3Rock.obj", 450, [] { return platformModel(platform3Layout(), false); },
         Footing::Apart},
        {"platform3Grass.obj", 120, [] { return platformModel(platform3Layout(), true); },
         Footing::Apart},
        {"platform.obj", 420, mesaModel, Footing::Apart},
        {"flowers.obj", 650,
         [=] {
             return flowerPatch(
                 {6.5f, 16, 6, 2.5f, 0.85f, Leaf, {daisy, daisy, pink}, 15, 1.2f, 2.4f, 200});
         }},
        {"flowers2.obj", 620,
         [=] {
             return flowerPatch({6.5f,
                                 15,
                                 6,
                                 2.7f,
                                 0.95f,
                                 LeafDark,
                                 {tulipRed, tulipOrange},
                                 16,
                                 1.6f,
                                 2.6f,
                                 201});
         }},
        {"flowers3.obj", 680,
         [=] {
             return flowerPatch({6.5f, 17, 6, 2.4f, 0.65f, LeafDark, {bell}, 11, 1.4f, 2.2f, 202});
         }},
        {"flowers4.obj", 550,
         [=] {
             return flowerPatch(
                 {6.5f, 12, 6, 3.2f, 1.5f, LeafDark, {bigPurple, purple}, 14, 1.6f, 2.8f, 203});
         }},
        {"flowers5.obj", 660,
         [=] {
             return flowerPatch({6.5f, 17, 6, 2.2f, 0.95f, Leaf, {buttercup}, 17, 1.0f, 2.0f, 204});
         }},
        {"flowers6.obj", 650,
         [=] {
             return flowerPatch({6.5f,
                                 16,
                                 6,
                                 2.5f,
                                 0.7f,
                                 Leaf,
                                 {pink, daisy, purple, buttercup},
                                 16,
                                 1.0f,
                                 2.3f,
                                 205});
         }},
        {"flowers7.obj", 540,
         [=] {
             return flowerPatch(
                 {6.5f, 14, 6, 2.8f, 1.0f, Leaf, {sunny, buttercup}, 12, 2.2f, 3.2f, 206});
         }},
        {"flowers8.obj", 50,
         [] {
             return tuft({GrassCard, DaisyCard, GrassCard, CloverCard}, 12, 1.2f, 1.4f, 0.9f, 207);
         }},
        {"flowers9.obj", 50,
         [] {
             return tuft({FernCard, BellCard, FernCard, GrassCard}, 10, 1.1f, 1.5f, 0.8f, 208);
         }},
        {"fenceShort.obj", 100, [] { return fence(3, 2.45f, 210); }},
        {"fenceLong.obj", 180, [] { return fence(5, 2.1f, 211); }},
        {"tree4Bark002.obj", 620, [] { return treeModel(tree4Layout(), false); }},
        {"tree4Leaves003.obj", 540, [] { return treeModel(tree4Layout(), true); }, Footing::Apart},
        {"treeBark002.obj", 620, [] { return treeModel(treeBark002Layout(), false); }},
        {"treeLeaves003.obj", 500, [] { return treeModel(treeBark002Layout(), true); },
         Footing::Apart},
        {"ram.obj", 1300, ram},
        {"sheep.obj", 850, [] { return sheep(false, 20); }},
        {"sheep2.obj", 850, [] { return sheep(true, 30); }},
        {"mushroom.obj", 110,
         [] {
             return mushroomCluster({{0.14f, 1.0f, 0.6f, 0.45f, 4, CapRed, 0.12f}}, {{0, 0, 0}},
                                    300);
         }},
        {"mushroom2.obj", 320,
         [] {
             return mushroomCluster({{0.1f, 0.8f, 0.38f, 0.3f, 6, CapBrown, 0.05f},
                                     {0.08f, 0.6f, 0.3f, 0.22f, -12, CapBrown, 0.05f},
                                     {0.06f, 0.42f, 0.22f, 0.16f, 15, CapBrown, 0.04f}},
                                    {{0, 0, 0}, {0.42f, 0, 0.2f}, {-0.2f, 0, 0.38f}}, 310);
         }},
        {"mushroom3.obj", 110,
         [] {
             return mushroomCluster({{0.07f, 1.5f, 0.4f, 0.5f, 3, CapTan, 0.15f}}, {{0, 0, 0}},
                                    320);
         }},
        {"mushroom4.obj", 110,
         [] {
             return mushroomCluster({{0.16f, 0.55f, 0.75f, 0.2f, 0, CapOrange, -0.05f}},
                                    {{0, 0, 0}}, 330);
         }},
        {"mushroom5.obj", 430,
         [] {
             return mushroomCluster(
                 {{0.06f, 0.7f, 0.24f, 0.25f, 8, CapPurple, 0.06f},
                  {0.05f, 0.5f, 0.2f, 0.2f, -10, CapPurple, 0.05f},
                  {0.05f, 0.6f, 0.2f, 0.22f, 14, CapPurple, 0.05f},
                  {0.04f, 0.35f, 0.15f, 0.14f, -5, CapPurple, 0.04f}},
                 {{0, 0, 0}, {0.3f, 0, 0.15f}, {-0.15f, 0, 0.3f}, {0.1f, 0, -0.3f}}, 340);
         }},
        {"mushroom6.obj", 110,
         [] {
             return mushroomCluster({{0.2f, 0.6f, 0.6f, 0.36f, 0, CapWhite, 0.14f}}, {{0, 0, 0}},
                                    350);
         }},
        {"logSmall.obj", 200, [] { return log(5.0f, 0.75f, false, 400); }},
        {"logBig.obj", 250, [] { return log(5.0f, 1.0f, true, 410); }},
        {"jumpObject.obj", 160, stump},
        {"bridge.obj", 1100, bridgeModel, Footing::Apart},
        {"stone.obj", 130,
         [] {
             return rock({1.0f, 0.75f, 0.9f}, 0.12f, 0.06f, 500);
         }},
        {"stone2.obj", 170,
         [] {
             return rock({1.0f, 0.48f, 0.62f}, 0.1f, 0.08f, 510, 12, 8);
         }},
        {"stone3.obj", 130,
         [] {
             return rock({0.65f, 1.0f, 0.6f}, 0.16f, 0.1f, 520, 9, 8);
         }},
        {"rabbit.obj", 1500, rabbit},
        {"flyingsquirrel.obj", 650, flyingSquirrel},
        {"chinchilla.obj", 1050, chinchilla},
        {"squirrel.obj", 1050, squirrel},
        {"monkey.obj", 1120, monkey},
        {"apricot.obj", 72, apricotModel},
        {"rat.obj", 660, [] { return rat(0); }},
        {"rat2.obj", 660, [] { return rat(1); }},
        {"rat3.obj", 660, [] { return rat(2); }},
        {"bird.obj", 400, [] { return bird(false); }},
        {"bird2.obj", 400, [] { return bird(true); }, Footing::Apart},
    };
}

Mesh apricotModel() {
    Mesh m;
    // A dozen pixels across in the scene: a few dozen triangles, the seam a shading hint.
    Mesh fruit = ellipsoid({1.0f, 1.05f, 0.95f}, 7, 5, [](const Vec3& d) {
        // The seam groove down one side.
        float seam = std::exp(-(d.z * d.z) * 60) * (d.x > 0 ? 1.0f : 0.0f);
        return -0.07f * seam + 0.02f * (fbm3(d * 3, 2, 600) - 0.5f);
    });
    add(m, fruit, cell(Skin));
    add(m, limb({0, 1.0f, 0}, {0.08f, 1.3f, 0.02f}, 0.06f, 0.04f, {0, 0, 0}, 3, 1, false),
        cell(FruitStem));
    add(m, petal(1.1f, 0.55f, 0.25f, 0.2f, false), cell(FruitLeaf),
        at({0.06f, 1.22f, 0.02f}, 30, -62, 0));
    return m;
}

Mesh skyModel() {
    // A dome in world units around the scene; the panorama is laid on it by the direction
    // seen from the middle of the meadow, so its horizon line meets the ground's rim.
    const SkyLayout& s = skyLayout();
    std::vector<Vec2> profile;
    // Seen from inside, the dome has no outline: rings only as fine as the panorama's
    // mapping needs, with one at the horizon.
    profile.push_back({s.radius, s.bottom});
    profile.push_back({s.radius, s.horizonHeight});
    for (int i = 1; i <= 3; ++i)
        profile.push_back({s.radius, lerp(s.horizonHeight, s.wallTop, i / 3.0f)});
    for (int i = 1; i <= 8; ++i) {
        float a = (kPi / 2) * i / 8;
        profile.push_back({s.radius * std::cos(a), s.wallTop + (s.top - s.wallTop) * std::sin(a)});
        if (i == 8)
            profile.back().x = 0;
    }
    Mesh m = lathe(profile, 40);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        float horizontal = std::sqrt(p.x * p.x + p.z * p.z);
        float elev = std::atan2(p.y - s.horizonHeight, std::max(horizontal, 1e-3f));
        m.uvs[i].y = 0.5f + elev / kPi;
    }
    // Seen from inside: face inwards.
    m.flipWinding();
    return m;
}

} // namespace assetgen
