// The images: tiling materials, material atlases, cut-out cards, the sky and the light sprite.
#include "Assets.h"
#include "Atlas.h"
#include "Noise.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using Shade = std::function<Color(float u, float v)>;

// floor rounds down, so negative input also lands in 0..1: -0.3 gives 0.7. stripedLeaf depends on
// this.
float fract(float x) { return x - std::floor(x); }

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// Alpha is kept. Factors above 1 brighten and are not clamped here.
Color scaled(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// ---- Opaque material patterns (u, v local to a region, seamless across u = 0/1) ----

Shade fur(Color base, Color dark, Color light, uint32_t seed, float streak = 1.0f) {
    // The closure copies its colours and seed, so it outlives this call. Here and in the patterns
    // below, the scale on u or v is repeated as a noise argument; change both together or the seam
    // shows.
    return [=](float u, float v) {
        float n = fbm(u * 4, v * 4, 4, 4, 4, seed);
        // Eight times finer across u than along v, which stretches the noise into hairs running
        // along v.
        float s = fbm(u * 48, v * 6, 3, 48, 6, seed + 5);
        Color c = mix(dark, base, smoothstep(0.25f, 0.7f, n));
        c = mix(c, light, smoothstep(0.55f, 0.85f, s) * 0.6f * streak);
        // The edges are given high to low, so the dark weight grows as s falls. Between 0.45 and
        // 0.55 a hair gets neither light nor dark.
        return mix(c, dark, smoothstep(0.45f, 0.2f, s) * 0.35f * streak);
    };
}

// Two layers of cells, the second twice as fine, are bright at their centres and dark between
// them. The weights 0.7 and 0.3 add up to 1, so curl runs from 1 down to 0.
Shade wool(Color base, Color shadow, uint32_t seed) {
    return [=](float u, float v) {
        VoronoiSample a = voronoi(u * 14, v * 10, 14, 10, seed);
        VoronoiSample b = voronoi(u * 28, v * 20, 28, 20, seed + 1);
        float curl = 1 - smoothstep(0.0f, 0.75f, a.f1) * 0.7f - smoothstep(0.0f, 0.7f, b.f1) * 0.3f;
        float n = fbm(u * 3, v * 3, 3, 3, 3, seed + 2);
        // The sum can reach 1.15 (0.9 + 0.25), hence the clamp before mixing.
        return mix(shadow, base, clamp01(curl * 0.9f + n * 0.25f));
    };
}

Shade smooth(Color base, Color var, uint32_t seed, float freq = 4) {
    // Cut to a whole number because it also serves as the repeat count; 6.5 would act as 6.
    int f = static_cast<int>(freq);
    return [=](float u, float v) { return mix(base, var, fbm(u * f, v * f, 4, f, f, seed)); };
}

Shade eye(Color iris) {
    return [=](float u, float v) {
        // The eye sphere's front is at u = 0 (and 1); a bright glint near it.
        float du = std::min(u, 1 - u), dv = v - 0.62f;
        // Quartering du squared halves its effect, so the glint is twice as wide in u as in v: it
        // is gone 0.07 away in v but 0.14 away in u.
        float glint = 1 - smoothstep(0.03f, 0.07f, std::sqrt(du * du * 0.25f + dv * dv));
        // Near-black around v = 0.5, with at most 30 % iris colour towards the two poles.
        Color c = mix(rgb(0x0b0907), iris, smoothstep(0.25f, 0.45f, std::fabs(v - 0.5f)) * 0.3f);
        return mix(c, rgb(0xf4f0e8), glint);
    };
}

Shade horn(uint32_t seed) {
    return [=](float u, float v) {
        // 70 radians over v make about 11 ridges, and the noise shifts them by up to 3 radians so
        // they do not run perfectly level.
        float ridge = 0.5f + 0.5f * std::sin(v * 70 + fbm(u * 4, v * 4, 3, 4, 4, seed) * 3);
        Color c = mix(rgb(0x6e604c), rgb(0xc9b89a), v);
        return mix(scaled(c, 0.75f), c, ridge);
    };
}

Shade bark(Color base, Color groove, uint32_t seed) {
    return [=](float u, float v) {
        float n = fbm(u * 10, v * 3, 4, 10, 3, seed);
        // Folding the noise about 0.5 gives zero wherever it crosses its middle value. Those
        // crossings form thin lines, which become the grooves; the low scale on v draws them out
        // lengthwise.
        float ridges = std::fabs(fbm(u * 14, v * 2, 3, 14, 2, seed + 3) - 0.5f) * 2;
        // Patches appear where the noise passes 0.68, and cover the bark by half at most.
        float lichen = smoothstep(0.68f, 0.75f, fbm(u * 5, v * 5, 3, 5, 5, seed + 9));
        Color c = mix(groove, base, smoothstep(0.05f, 0.35f, ridges) * (0.6f + 0.6f * n));
        return mix(c, rgb(0x7d8a5a), lichen * 0.5f);
    };
}

Shade rings(Color light, Color dark, Color barkColor, uint32_t seed) {
    return [=](float u, float v) {
        float dx = u - 0.5f, dy = v - 0.5f;
        // 0 at the centre of the cell, 1 at the middle of its edges and about 1.41 in the corners,
        // so the corners end up as bark in the last mix.
        float d = std::sqrt(dx * dx + dy * dy) * 2;
        float n = fbm(u * 6, v * 6, 3, 6, 6, seed);
        // 60 radians from centre to edge make between nine and ten rings.
        float ring = 0.5f + 0.5f * std::sin((d + n * 0.12f) * 60);
        Color c = mix(light, dark, smoothstep(0.55f, 1.0f, ring) * 0.6f);
        c = mix(c, scaled(dark, 0.8f), smoothstep(0.4f, 0.02f, d) * 0.3f);
        // Cracks from the centre.
        float crack = std::fabs(std::sin(std::atan2(dy, dx) * 3 + n * 4));
        // The crack term is zero in six directions, bent by the noise. The factor 3 is whole, so
        // the pattern has no break where atan2 jumps by a full turn. Cracks fade in between d =
        // 0.1 and 0.5, leaving the core whole.
        c = mix(c, scaled(dark, 0.6f),
                (1 - smoothstep(0.0f, 0.06f, crack)) * smoothstep(0.1f, 0.5f, d));
        return mix(c, barkColor, smoothstep(0.86f, 0.92f, d));
    };
}

Shade planks(Color base, Color dark, uint32_t seed) {
    return [=](float u, float v) {
        float n = fbm(u * 2, v * 8, 3, 2, 8, seed);
        // About 14 grain lines stacked in v and running along u; the noise inside the sine makes
        // them wander.
        float grain = 0.5f + 0.5f * std::sin((v + n * 0.35f) * 90);
        // One knot around each of the 3 x 3 cell points, faded out at distance 0.25.
        float knot = 1 - smoothstep(0.0f, 0.25f, voronoi(u * 3, v * 3, 3, 3, seed + 4).f1);
        Color c = mix(base, dark, grain * 0.35f + (1 - n) * 0.2f);
        return mix(c, dark, knot * 0.6f);
    };
}

Shade rope() {
    return [=](float u, float v) {
        // Whole turns, 3 across u and 24 along v, let the slanted strands meet at every edge of
        // the cell.
        float strand = 0.5f + 0.5f * std::sin((u * 3 + v * 24) * 2 * kPi);
        float fibre = fbm(u * 32, v * 64, 2, 32, 64, 77);
        return mix(rgb(0x6a5236), rgb(0xc8a878), strand * 0.7f + fibre * 0.3f);
    };
}

Shade capSpots(Color base, Color spot, float density, uint32_t seed) {
    return [=](float u, float v) {
        VoronoiSample s = voronoi(u * 8, v * 6, 8, 6, seed);
        // The choice hangs on the cell's own id, so a whole spot is kept or dropped together;
        // density 0.6 keeps roughly six in ten.
        float keep = hashToUnit(s.cellId) < density ? 1.0f : 0.0f;
        // Solid to 0.16 from the cell point and gone by 0.22. The last factor keeps spots off the
        // rim below v = 0.25.
        float spotMask = keep * (1 - smoothstep(0.16f, 0.22f, s.f1)) * smoothstep(0.25f, 0.5f, v);
        float n = fbm(u * 6, v * 6, 3, 6, 6, seed + 1);
        // Caps are darker at the top (v = 1) and paler at the rim.
        Color c = mix(scaled(base, 1.15f), scaled(base, 0.8f), smoothstep(0.3f, 1.0f, v));
        c = mix(c, scaled(c, 0.8f), n * 0.6f);
        return mix(c, spot, spotMask);
    };
}

Shade gills() {
    return [=](float u, float /*v*/) {
        // 48 full waves round u, so the last gill joins the first. v plays no part, which makes
        // the gills run straight along it.
        float g = 0.5f + 0.5f * std::sin(u * 2 * kPi * 48);
        return mix(rgb(0xb89a7a), rgb(0xe8d8c0), g);
    };
}

Shade petal(Color base, Color tip, Color heart) {
    return [=](float u, float v) {
        // The heart colour is gone by v = 0.35 and the tip colour starts at 0.6, so the band
        // between them shows the plain base.
        Color c = mix(heart, base, smoothstep(0.0f, 0.35f, v));
        c = mix(c, tip, smoothstep(0.6f, 1.0f, v) * 0.5f);
        float vein = 1 - smoothstep(0.0f, 0.04f, std::fabs(u - 0.5f));
        return mix(c, scaled(c, 0.85f), vein * 0.5f);
    };
}

Shade stripedLeaf(Color base, Color edge, uint32_t seed) {
    return [=](float u, float v) {
        float vein = 1 - smoothstep(0.0f, 0.03f, std::fabs(u - 0.5f));
        // Subtracting the distance from the midrib slants the side veins upwards, seven per leaf
        // length. `side` is 1 between the veins and drops to 0 in the thin lines where the
        // fraction nears 0 or 1, so the last mix lightens the flats and leaves the veins darker.
        float side =
            1 - smoothstep(0.0f, 0.02f,
                           std::fabs(fract((v - std::fabs(u - 0.5f) * 0.8f) * 7) - 0.5f) - 0.46f);
        float n = fbm(u * 4, v * 4, 3, 4, 4, seed);
        Color c = mix(base, edge, std::fabs(u - 0.5f) * 1.4f + n * 0.3f);
        c = mix(c, scaled(base, 1.35f), vein * 0.6f);
        return mix(c, scaled(base, 1.15f), side * 0.25f);
    };
}

// ---- Cut-outs: alpha shapes for alpha-tested cards ----

// A card painter gives colour and coverage (0..1); transparent pixels keep the colour so
// filtered edges do not darken.
struct Coverage {
    Color color;
    float alpha;
};
using CardShade = std::function<Coverage(float u, float v)>;

// Blades rising from the bottom edge.
CardShade grassBlades(Color dark, Color light, int count, uint32_t seed, float maxHeight = 0.95f) {
    struct Blade {
        float x, lean, h, w;
    };
    std::vector<Blade> blades;
    // Blades are drawn once here and copied into the closure, so all texels see the same set.
    // Braces evaluate left to right: reordering the four range calls changes the picture for a
    // given seed.
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
        blades.push_back({rng.range(0.15f, 0.85f), rng.range(-0.3f, 0.3f),
                          rng.range(0.45f, maxHeight), rng.range(0.02f, 0.045f)});
    return [=](float u, float v) {
        float best = 0;
        float shade = 0;
        for (const Blade& b : blades) {
            // Also keeps t within 0..1 for the taper below.
            if (v > b.h)
                continue;
            float t = v / b.h;
            // The lean grows with t squared, so blades leave the ground upright and curve near the
            // tip.
            float cx = b.x + b.lean * t * t;
            float hw = b.w * (1 - t);
            float d = std::fabs(u - cx);
            float cover = 1 - smoothstep(hw - 0.004f, hw + 0.004f, d);
            // The highest coverage wins and ties keep the earlier blade, so once a blade covers a
            // texel fully no later one can replace it. Where nothing covers, the result is the
            // dark colour with alpha 0.
            if (cover > best) {
                best = cover;
                // Dark at the root, light at the tip, and up to 30 % dimmer towards the sides. The
                // half width is 0 right at the tip, hence the lower limit on the divisor.
                shade = t * (0.7f + 0.3f * (1 - d / std::max(hw, 1e-3f)));
            }
        }
        return Coverage{mix(dark, light, shade), best};
    };
}

CardShade fernFrond(Color dark, Color light, uint32_t seed) {
    return [=](float u, float v) {
        float n = fbm(u * 8, v * 8, 2, 8, 8, seed);
        float t = v;
        float cx = 0.5f + 0.12f * t * t;
        // Widest at about t = 0.37 and cut to nothing from 0.97 up, where the rib alone carries
        // on.
        float width = 0.42f * std::sin(kPi * std::pow(t, 0.7f)) * (t < 0.97f ? 1.0f : 0.0f);
        // Scales the width between 55 and 100 %. 46 radians folded by fabs make between 14 and 15
        // leaflets on each side.
        float notch = 0.55f + 0.45f * std::fabs(std::sin(t * 46));
        float d = std::fabs(u - cx);
        float inside = 1 - smoothstep(width * notch - 0.01f, width * notch + 0.01f, d);
        float rachis = 1 - smoothstep(0.004f, 0.012f, d);
        Color c = mix(dark, light, 0.3f + 0.5f * (d / std::max(width, 0.01f)) + n * 0.2f);
        c = mix(c, scaled(dark, 0.7f), rachis);
        // The comparisons act as 0 or 1: leaflets start above t = 0.02 and the rib ends at 0.98.
        return Coverage{c, std::max(inside * (t > 0.02f ? 1.0f : 0.0f), rachis * (t < 0.98f))};
    };
}

// Flower heads on stems: `petals` petals per head (0 for bells), colours given.
CardShade flowerHeads(Color petalColor, Color centre, int petals, uint32_t seed) {
    struct Head {
        float x, y, r;
    };
    std::vector<Head> heads;
    Rng rng(seed);
    // Three heads around x = 0.22, 0.50 and 0.78, each shifted by up to 0.05.
    for (int i = 0; i < 3; ++i)
        heads.push_back({0.22f + 0.28f * i + rng.range(-0.05f, 0.05f), rng.range(0.55f, 0.82f),
                         rng.range(0.11f, 0.15f)});
    CardShade grass = grassBlades(rgb(0x2c4a20), rgb(0x6c9a3c), 9, seed + 1, 0.5f);
    return [=](float u, float v) {
        // Painted back to front: grass, then stem and head of each flower in turn. A later flower
        // overwrites an earlier one, so the order of the list is the depth order.
        Coverage best = grass(u, v);
        for (const Head& h : heads) {
            // Stem.
            float stemX = h.x + 0.03f * std::sin(v * 6);
            // The stem stops at the head's centre and is drawn before the head, which then hides
            // its end.
            if (v < h.y && std::fabs(u - stemX) < 0.008f)
                best = {rgb(0x3c6a2a), 1.0f};
            float dx = u - h.x, dy = v - h.y;
            float r = std::sqrt(dx * dx + dy * dy);
            if (petals > 0) {
                float a = std::atan2(dy, dx);
                // The folded cosine peaks `petals` times per turn: with 12 it is |cos 6a|, twelve
                // peaks. The outline swings between 55 and 100 % of the head's radius.
                float edge = h.r * (0.55f + 0.45f * std::fabs(std::cos(a * petals * 0.5f)));
                if (r < edge) {
                    Color c = r < h.r * 0.3f ? centre
                                             : mix(scaled(petalColor, 0.85f), petalColor, r / edge);
                    best = {c, 1.0f};
                }
            } else {
                // Bell hanging from a bent stem tip.
                float bx = dx / h.r, by = (dy + h.r * 0.3f) / h.r;
                // `by` counts in head radii, with the bell spanning -0.9 to 0.5. Its half width is
                // 0.45 at by = 0 and 0.54 at -0.6, then jumps to 0.68 at -0.8, where the extra
                // 0.15 forms the lip.
                if (by < 0.5f && by > -0.9f &&
                    std::fabs(bx) < 0.45f + 0.25f * (-by) * (1.2f + by) + 0.15f * (by < -0.7f))
                    best = {mix(scaled(petalColor, 0.7f), petalColor, 0.5f - by * 0.5f), 1.0f};
            }
        }
        return best;
    };
}

CardShade clover(uint32_t seed) {
    Rng rng(seed);
    std::vector<Vec2> leaves;
    for (int i = 0; i < 9; ++i)
        leaves.push_back({rng.range(0.2f, 0.8f), rng.range(0.25f, 0.8f)});
    return [=](float u, float v) {
        Coverage best{rgb(0x4a7a30), 0.0f};
        for (const Vec2& c : leaves) {
            if (v < c.y && std::fabs(u - c.x) < 0.006f)
                best = {rgb(0x3a5a24), 1.0f};
            for (int k = 0; k < 3; ++k) {
                // Thirds of a turn starting straight up, in radians.
                float a = k * 2.094f + 1.57f;
                float lx = c.x + std::cos(a) * 0.05f, ly = c.y + std::sin(a) * 0.05f;
                float d = std::hypot(u - lx, v - ly);
                // Each leaflet's centre lies 0.05 from the middle and its radius is 0.055, so the
                // three just overlap there and leave no hole.
                if (d < 0.055f)
                    best = {mix(rgb(0x5c9a3c), rgb(0x3a6a28), d / 0.055f), 1.0f};
            }
        }
        return best;
    };
}

// Leaves scattered around the centre of the region, with twigs.
CardShade leafCluster(Color dark, Color light, Color tint, int count, uint32_t seed) {
    struct LeafShape {
        float x, y, angle, len, wid;
        Color c;
    };
    std::vector<LeafShape> leaves;
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The square root spreads the leaves evenly over the disc; a plain random radius would
        // crowd them in the centre.
        float a = rng.range(0, 2 * kPi), r = std::sqrt(rng.unit()) * 0.33f;
        float tone = rng.unit();
        Color c = mix(dark, light, tone);
        // Drawn for each leaf whether or not it is tinted, so the share 0.15 can change without
        // moving the other leaves.
        if (rng.unit() < 0.15f)
            c = mix(c, tint, 0.6f);
        // A leaf starts at most 0.33 from the centre and is at most 0.16 long, so its tip stays
        // within 0.49 and inside the region. Check that sum before changing either range. It
        // points outwards, give or take 0.6 radians.
        leaves.push_back({0.5f + std::cos(a) * r, 0.5f + std::sin(a) * r,
                          a + rng.range(-0.6f, 0.6f), rng.range(0.11f, 0.16f),
                          rng.range(0.05f, 0.075f), c});
    }
    return [=](float u, float v) {
        Coverage best{mix(dark, light, 0.5f), 0.0f};
        // Twigs from the centre to each leaf base, drawn first.
        for (const LeafShape& l : leaves) {
            float px = u - 0.5f, py = v - 0.5f, qx = l.x - 0.5f, qy = l.y - 0.5f;
            // Nearest point on the line from the centre to the leaf's base; the clamp stops the
            // twig at both ends. The lower limit covers a leaf sitting right at the centre.
            float t = clamp01((px * qx + py * qy) / std::max(1e-6f, qx * qx + qy * qy));
            float d = std::hypot(px - qx * t, py - qy * t);
            if (d < 0.005f)
                best = {rgb(0x3a2a1c), 1.0f};
        }
        for (const LeafShape& l : leaves) {
            float px = u - l.x, py = v - l.y;
            float ca = std::cos(l.angle), sa = std::sin(l.angle);
            // Turns the texel into the leaf's own axes: `along` from base to tip, `across` from
            // the midrib.
            float along = px * ca + py * sa, across = -px * sa + py * ca;
            if (along < 0 || along > l.len)
                continue;
            float t = along / l.len;
            // Widest at about 0.4 of the length. The inner clamp keeps pow away from a slightly
            // negative sine at the tip.
            float w =
                l.wid * 0.5f * std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, 0.75f))), 0.8f);
            float d = std::fabs(across);
            if (d < w) {
                float vein = 1 - smoothstep(0.0f, 0.006f, d);
                Color c = mix(scaled(l.c, 1.1f), scaled(l.c, 0.8f), d / w);
                c = mix(c, scaled(l.c, 1.3f), vein * 0.5f);
                // Later leaves replace earlier ones, with a hard edge and no blending.
                best = {c, 1.0f};
            }
        }
        return best;
    };
}

// Overlapping feathers fanning out from the bottom-left corner region.
CardShade feathers(Color base, Color tip, Color bar, int count, float spread, uint32_t seed) {
    struct Feather {
        float angle, len, wid;
    };
    std::vector<Feather> list;
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // A single feather takes the middle of the fan, which also avoids 0 / 0.
        float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.5f;
        // pi / 2 is straight up. With 7 feathers and spread 1.3 they lean from -0.65 to 0.65
        // radians in steps of about 0.22. The outermost are shortened to 87.5 % of their drawn
        // length.
        list.push_back({(t - 0.5f) * spread + kPi / 2,
                        rng.range(0.78f, 0.9f) * (1 - 0.25f * std::fabs(t - 0.5f)),
                        rng.range(0.13f, 0.16f)});
    }
    return [=](float u, float v) {
        Coverage best{base, 0.0f};
        // All feathers grow from one point, the middle of the bottom edge, 0.04 above it.
        float px = u - 0.5f, py = v - 0.04f;
        for (const Feather& f : list) {
            float ca = std::cos(f.angle), sa = std::sin(f.angle);
            float along = px * ca + py * sa, across = -px * sa + py * ca;
            if (along < 0 || along > f.len)
                continue;
            float t = along / f.len;
            // Half as wide at the root as the full feather. The sixth power keeps the sides nearly
            // straight until close to the end, then rounds the tip.
            float w = f.wid * 0.5f * std::sqrt(std::max(0.0f, 1 - std::pow(t, 6.0f))) *
                      (0.5f + 0.5f * std::sqrt(t));
            if (std::fabs(across) < w) {
                // Lines of equal along - |across| form chevrons that meet on the shaft, like
                // barbs.
                float barb = 0.5f + 0.5f * std::sin((along - std::fabs(across)) * 160);
                Color c = mix(base, tip, smoothstep(0.6f, 0.95f, t));
                // Bars sit around each quarter of the length, where the fraction is near 0 or 1.
                c = mix(c, bar, smoothstep(0.4f, 0.45f, std::fabs(fract(t * 4) - 0.5f)) * 0.35f);
                c = scaled(c, 0.9f + 0.1f * barb);
                c = mix(c, scaled(c, 0.6f), 1 - smoothstep(0.0f, 0.01f, std::fabs(across)));
                best = {c, 1.0f};
            }
        }
        return best;
    };
}

// ---- Painting helpers ----

// Opaque cell, fills the whole grid cell (including its inset margin).
void paintCell(Image& img, int index, const Shade& s) {
    // u and v span the whole cell here, so the inset part that models sample shows slightly less
    // than the full pattern.
    img.fill(atlas::cellArea(index), [&](float u, float v) { return withAlpha(s(u, v), 1.0f); });
}
void paintCard(Image& img, int index, const CardShade& s) {
    // Map the sampled (inset) part of the cell to the card's 0..1 so shapes are not clipped.
    Rect area = atlas::cellArea(index), used = atlas::cell(index);
    img.fill(area, [&](float u, float v) {
        // First to image coordinates, then to the inset rectangle. If the inset were a tenth of
        // the cell on each side, u = 0.1 would give 0, 0.9 would give 1 and 0.05 would give
        // -0.0625, which lies in the margin.
        float fu = (area.u0 + u * (area.u1 - area.u0) - used.u0) / (used.u1 - used.u0);
        float fv = (area.v0 + v * (area.v1 - area.v0) - used.v0) / (used.v1 - used.v0);
        // Clamping gives the margin the colour of the nearest card edge, so averaging across the
        // border mixes in a matching colour.
        Coverage c = s(clamp01(fu), clamp01(fv));
        // The margin around the sampled part is only reached by mipmaps: keep it clear.
        bool margin = fu < 0 || fu > 1 || fv < 0 || fv > 1;
        return withAlpha(c.color, margin ? 0.0f : c.alpha);
    });
}

// ---- Whole images ----

void paintPanorama(Image& img) {
    const int w = img.width(), h = img.height();
    const float sunAzimuth = 0.62f; // where along u the sun has set
    // Stops by height above the horizon, in rising order. The first lies just below 0 so that the
    // horizon itself is already blended.
    std::vector<PaletteStop> sky = {{-0.02f, rgb(0xf7b46a)}, {0.03f, rgb(0xf19a6c)},
                                    {0.10f, rgb(0xd87a8e)},  {0.22f, rgb(0x8a6aa8)},
                                    {0.42f, rgb(0x3a4c8e)},  {0.7f, rgb(0x18265a)},
                                    {1.0f, rgb(0x0a1230)}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float elev = (v - 0.5f) * 2; // -1 down .. 1 up (in units of 90 degrees)
            float du = std::fabs(u - sunAzimuth);
            // Takes the shorter way round, so the glow continues over the image's left and right
            // edges: u = 0.02 is 0.6 away directly but 0.4 across the seam.
            du = std::min(du, 1 - du);
            // Narrow in both directions: a tenth of the way round leaves 55 % of the glow, and a
            // tenth of the way up leaves 41 %.
            float sun = std::exp(-du * du * 60) * std::exp(-std::max(elev, 0.0f) * 9);
            Color c;
            if (elev >= 0) {
                c = palette(sky, elev);
                c = mix(c, rgb(0xffd08a), sun * 0.55f);
                // Soft clouds, lit warm from below near the horizon.
                float cl = fbm(u * 12, elev * 10, 5, 12, 0, 4242);
                // Clouds fade in from 0.02 to 0.1, and out again from 0.35 to 0.6, so neither the
                // horizon nor the zenith has them.
                float band = smoothstep(0.02f, 0.1f, elev) * (1 - smoothstep(0.35f, 0.6f, elev));
                float cover = smoothstep(0.52f, 0.72f, cl) * band;
                Color lit = mix(rgb(0xe88a7a), rgb(0x6a5a8a), smoothstep(0.05f, 0.35f, elev));
                lit = mix(lit, rgb(0xffc890), sun * 0.6f);
                c = mix(c, lit, cover * 0.8f);
                // Stars in the dark top.
                uint32_t sh = hash3(x / 2, y / 2, 0, 99);
                // Halving x and y gives each 2 x 2 block one hash, so a star is four texels rather
                // than one. Three blocks in 1024 qualify.
                if (elev > 0.45f && (sh & 1023u) < 3)
                    c = mix(c, rgb(0xfff4e0), 0.5f + 0.5f * smoothstep(0.45f, 0.8f, elev));
                // Distant hills on the horizon, fading into the haze.
                float hill = 0.022f * fbm(u * 8, 0.5f, 4, 8, 0, 777) + 0.004f;
                // Tested after sky, clouds and stars because the hills must cover them. The ridge
                // is at least 0.004 high, so the division by it is sound.
                if (elev < hill)
                    c = mix(palette(sky, 0.0f), rgb(0x5a5272),
                            0.55f - 0.25f * sun - elev / hill * 0.15f);
            } else {
                // Below the horizon: the far meadow fading into dark haze.
                c = mix(rgb(0x3a4048), rgb(0x1e2a22), smoothstep(0.0f, 0.15f, -elev));
            }
            img.at(x, y) = c;
        }
}

// Layers go on from coarse to fine, and each frequency is a whole number so the tile repeats
// without a visible edge.
void paintGrassTile(Image& img, uint32_t seed, Color dark, Color mid, Color light, bool flowers) {
    img.fill({0, 0, 1, 1}, [&](float u, float v) {
        float patches = fbm(u * 4, v * 4, 4, 4, 4, seed);
        float blades = fbm(u * 96, v * 32, 3, 96, 32, seed + 1);
        float fine = valueNoise(u * 256, v * 128, 256, 128, seed + 2);
        Color c = mix(dark, mid, smoothstep(0.25f, 0.75f, patches));
        c = mix(c, light, smoothstep(0.55f, 0.9f, blades) * 0.6f);
        // Darkens the hollows of the same noise whose crests were lightened above, which separates
        // the blades.
        c = mix(c, scaled(dark, 0.7f), smoothstep(0.4f, 0.15f, blades) * 0.5f);
        c = scaled(c, 0.9f + 0.2f * fine);
        // Dry straw-coloured streaks.
        float straw = smoothstep(0.7f, 0.8f, fbm(u * 24, v * 6, 3, 24, 6, seed + 3));
        c = mix(c, rgb(0x9a9050), straw * 0.35f);
        if (flowers) {
            // 1600 cells, of which about 8 % bloom, some 128 flowers per tile. The same number
            // picks the colour: below 0.03 white, below 0.055 yellow, otherwise lilac.
            VoronoiSample f = voronoi(u * 40, v * 40, 40, 40, seed + 4);
            float keep = hashToUnit(f.cellId);
            if (keep < 0.08f && f.f1 < 0.09f)
                c = keep < 0.03f ? rgb(0xf0ece0) : (keep < 0.055f ? rgb(0xf0d050) : rgb(0xc8a0e0));
        }
        return c;
    });
}

void paintStoneTile(Image& img, uint32_t seed) {
    img.fill({0, 0, 1, 1}, [&](float u, float v) {
        VoronoiSample blocks = voronoi(u * 5, v * 5, 5, 5, seed);
        // The nearest and second-nearest cell points are equally far on a border, so a small
        // difference marks the joint between two blocks.
        float crack = 1 - smoothstep(0.0f, 0.06f, blocks.f2 - blocks.f1);
        float n = fbm(u * 8, v * 8, 5, 8, 8, seed + 1);
        // One value for the whole block, so neighbouring stones differ in tint.
        float tone = hashToUnit(blocks.cellId);
        Color c = mix(rgb(0x5e6068), rgb(0x8e8a84), n);
        c = mix(c, rgb(0x7a6e62), tone * 0.35f);
        float lichen = smoothstep(0.62f, 0.7f, fbm(u * 6, v * 6, 4, 6, 6, seed + 2));
        c = mix(c, rgb(0x7a8a4e), lichen * 0.55f);
        float speck = valueNoise(u * 300, v * 300, 300, 300, seed + 3);
        c = scaled(c, 0.9f + 0.2f * speck);
        // Cracks go on last, so lichen and speckles do not fill them.
        return mix(c, rgb(0x2a2a2e), crack * 0.8f);
    });
}

void paintBarkTile(Image& img, uint32_t seed) {
    // Built once, then called for each texel by the fill.
    Shade b = bark(rgb(0x6e5440), rgb(0x2e2219), seed);
    img.fill({0, 0, 1, 1}, b);
}

void paintPlatformRocks(Image& img) {
    Shade grass = [](float u, float v) {
        float n = fbm(u * 32, v * 8, 4, 32, 8, 91);
        return mix(rgb(0x35562a), rgb(0x6a8e3c), n);
    };
    img.fill({0, 0, 1, 1}, [&](float u, float v) {
        // Layered sandstone below, the grass mat on top.
        float n = fbm(u * 8, v * 8, 5, 8, 8, 17);
        // Nearly nine layers from bottom to top, warped by the same noise that also tints the
        // rock.
        float strata = 0.5f + 0.5f * std::sin(v * 55 + n * 5);
        Color rock = mix(rgb(0x6a625a), rgb(0x9a8c7a), strata * 0.6f + n * 0.4f);
        VoronoiSample s = voronoi(u * 10, v * 6, 10, 6, 18);
        rock = mix(rock, rgb(0x3a3430), (1 - smoothstep(0.0f, 0.05f, s.f2 - s.f1)) * 0.7f);
        // The grass line at 0.74 is fixed in the texture, so geometry that uses this image has to
        // map its rim to match.
        if (v < 0.74f)
            return rock;
        // Roots and moss hanging over the rock edge.
        float fringe = 0.74f + 0.04f * fbm(u * 40, 0.3f, 3, 40, 0, 92);
        // The fringe's lower limit is 0.74 and its upper about 0.78. Below the ragged line rock
        // and grass mix evenly; above it is pure grass.
        return v > fringe ? grass(u, v) : mix(rock, grass(u, v), 0.5f);
    });
}

void paintCreature(Image& img, Color body, Color belly, Color head, Color limb, Color irisColor,
                   Color nose, Color earInner, Color tail, bool woolly, uint32_t seed) {
    // Derives the shadow and highlight tones from one colour. It is applied to the body; belly,
    // head and limbs are fur on woolly animals too.
    auto furOrWool = [&](Color c, uint32_t s) {
        return woolly ? wool(c, scaled(c, 0.7f), s) : fur(c, scaled(c, 0.65f), scaled(c, 1.25f), s);
    };
    using namespace atlas;
    // Each cell gets its own seed offset so that the same noise does not show up twice on one
    // animal.
    paintCell(img, Body, furOrWool(body, seed));
    paintCell(img, Belly, fur(belly, scaled(belly, 0.8f), scaled(belly, 1.1f), seed + 1, 0.5f));
    paintCell(img, Head, fur(head, scaled(head, 0.75f), scaled(head, 1.15f), seed + 2, 0.4f));
    paintCell(img, Limb, fur(limb, scaled(limb, 0.75f), scaled(limb, 1.2f), seed + 3, 0.6f));
    paintCell(img, Eye, eye(irisColor));
    paintCell(img, Nose, smooth(nose, scaled(nose, 0.8f), seed + 4));
    paintCell(img, EarInner, smooth(earInner, scaled(earInner, 0.85f), seed + 5));
    paintCell(img, Tail,
              woolly ? wool(tail, scaled(tail, 0.7f), seed + 6)
                     : fur(tail, scaled(tail, 0.6f), scaled(tail, 1.3f), seed + 6, 1.4f));
    paintCell(img, Horn, horn(seed + 7));
    // The wing skin blends body and belly, and uses the plain belly colour as its highlight.
    paintCell(img, Membrane,
              fur(mix(body, belly, 0.3f), scaled(body, 0.7f), belly, seed + 8, 0.5f));
    paintCell(img, Hoof, smooth(rgb(0x2a2420), rgb(0x4a4038), seed + 9));
    paintCell(img, Face, smooth(head, scaled(head, 0.85f), seed + 10, 6));
    paintCell(img, Beak, smooth(rgb(0xe0a030), rgb(0xb07020), seed + 11));
    paintCell(img, Spare, smooth(body, belly, seed + 12));
}

void paintBird(Image& img) {
    using namespace atlas;
    paintCreature(img, rgb(0x3a5a8a), rgb(0xe08a50), rgb(0x2a4a7a), rgb(0x4a3a30), rgb(0x2a1a10),
                  rgb(0xe0a030), rgb(0xe08a50), rgb(0x2a3a5a), false, 300);
    // Seven feathers over 1.3 radians for the wing, and five over 0.7 for the narrower tail. These
    // cells need alpha, unlike the opaque ones painted just before.
    paintCard(img, WingCard, feathers(rgb(0x3a5a8a), rgb(0x1a2438), rgb(0xc8d0e0), 7, 1.3f, 301));
    paintCard(img, TailCard, feathers(rgb(0x2a4470), rgb(0x141c30), rgb(0x8aa0c0), 5, 0.7f, 302));
}

void paintPlants(Image& img) {
    using namespace atlas;
    paintCell(img, Leaf, stripedLeaf(rgb(0x4a8a34), rgb(0x2e5a24), 400));
    paintCell(img, LeafDark, stripedLeaf(rgb(0x2e6a3a), rgb(0x1c4228), 401));
    paintCell(img, Stem, smooth(rgb(0x4a7a30), rgb(0x6a8a3a), 402));
    paintCell(img, PetalWhite, petal(rgb(0xf4f0e6), rgb(0xe0d8f0), rgb(0xe8e0a0)));
    paintCell(img, PetalYellow, petal(rgb(0xf6cc34), rgb(0xffe070), rgb(0xd08a20)));
    paintCell(img, PetalPink, petal(rgb(0xec7aa4), rgb(0xf8b0cc), rgb(0xa03a6a)));
    paintCell(img, PetalPurple, petal(rgb(0x9a5ad0), rgb(0xc090f0), rgb(0x5a2a8a)));
    paintCell(img, PetalBlue, petal(rgb(0x5a7ae0), rgb(0x90b0ff), rgb(0x2a3a9a)));
    paintCell(img, PetalOrange, petal(rgb(0xf48a2a), rgb(0xffb050), rgb(0xc04a1a)));
    paintCell(img, FlowerCentre, [](float u, float v) {
        // The product of two sines is high in alternate squares of a fine grid, which reads as
        // rows of seeds.
        float dots = 0.5f + 0.5f * std::sin(u * 90) * std::sin(v * 90);
        return mix(rgb(0xc07a18), rgb(0xf0c040), dots);
    });
    paintCard(img, GrassCard, grassBlades(rgb(0x2a4a1e), rgb(0x8ab04a), 22, 403));
    paintCard(img, FernCard, fernFrond(rgb(0x24502a), rgb(0x5a9a40), 404));
    paintCard(img, DaisyCard, flowerHeads(rgb(0xf6f2ea), rgb(0xf0c030), 12, 405));
    // Zero petals selects the bell branch, which never reads the centre colour; it is passed just
    // to fill the parameter.
    paintCard(img, BellCard, flowerHeads(rgb(0x6a7ae8), rgb(0x6a7ae8), 0, 406));
    paintCell(img, PetalRed, petal(rgb(0xd8382c), rgb(0xf06040), rgb(0x5a1010)));
    paintCard(img, CloverCard, clover(407));
}

void paintMushrooms(Image& img) {
    using namespace atlas;
    paintCell(img, CapRed, capSpots(rgb(0xc8302a), rgb(0xf4efe4), 0.6f, 500));
    paintCell(img, CapBrown, capSpots(rgb(0x7a5032), rgb(0xa88058), 0.3f, 501));
    paintCell(img, CapTan, capSpots(rgb(0xc8a070), rgb(0xe8d0a8), 0.25f, 502));
    paintCell(img, CapPurple, capSpots(rgb(0x7a4a9a), rgb(0xd0b0f0), 0.4f, 503));
    paintCell(img, CapOrange, capSpots(rgb(0xe8782a), rgb(0xffd080), 0.35f, 504));
    paintCell(img, CapWhite, capSpots(rgb(0xe8e0d0), rgb(0xc8b8a0), 0.5f, 505));
    paintCell(img, MushStem, fur(rgb(0xe6dcc8), rgb(0xb8a888), rgb(0xf4ecdc), 506, 0.5f));
    paintCell(img, Gills, gills());
    // Runs last and overwrites indices 8 to 15, so the named mushroom cells must stay below 8.
    for (int i = 8; i < 16; ++i)
        paintCell(img, i, smooth(rgb(0x5a4030), rgb(0x3a2a20), 510 + i));
}

void paintWood(Image& img, Color barkBase, Color wood, bool withCutouts, uint32_t seed) {
    using namespace atlas;
    paintCell(img, Bark, bark(barkBase, scaled(barkBase, 0.4f), seed));
    paintCell(img, EndGrain, rings(wood, scaled(wood, 0.6f), scaled(barkBase, 0.7f), seed + 1));
    paintCell(img, Plank, planks(wood, scaled(wood, 0.55f), seed + 2));
    paintCell(img, Rope, rope());
    paintCell(img, Moss, smooth(rgb(0x4a7a2e), rgb(0x2a4a1e), seed + 3, 8));
    // The same cell holds either a cut-out fern or opaque moss. Pass true just for an image whose
    // entry in imageAssets also has its flag set to true, as the log's does.
    if (withCutouts)
        paintCard(img, FernFringe, fernFrond(rgb(0x2a5a28), rgb(0x6aa040), seed + 4));
    else
        paintCell(img, FernFringe, smooth(rgb(0x4a7a2e), rgb(0x2a4a1e), seed + 4));
    paintCell(img, PostWood, planks(scaled(wood, 0.8f), scaled(wood, 0.45f), seed + 5));
    paintCell(img, DarkWood, planks(scaled(barkBase, 0.9f), scaled(barkBase, 0.5f), seed + 6));
    // Fills the upper half of the atlas with bark, each cell with its own seed; a named cell
    // placed there would be lost.
    for (int i = 8; i < 16; ++i)
        paintCell(img, i, bark(barkBase, scaled(barkBase, 0.4f), seed + 7 + i));
}

void paintApricot(Image& img) {
    using namespace atlas;
    paintCell(img, Skin, [](float u, float v) {
        // Warm orange with a red blush on one side and fine speckles.
        float blush = smoothstep(0.3f, 0.0f, std::min(u, 1 - u)) * smoothstep(0.1f, 0.6f, v);
        float n = fbm(u * 8, v * 8, 4, 8, 8, 600);
        float speck = valueNoise(u * 120, v * 120, 120, 120, 601);
        Color c = mix(rgb(0xf4a030), rgb(0xf8c050), n);
        c = mix(c, rgb(0xd0482a), blush * (0.5f + 0.4f * n));
        return mix(c, rgb(0xa04a20), smoothstep(0.85f, 0.95f, speck) * 0.5f);
    });
    paintCell(img, FruitLeaf, stripedLeaf(rgb(0x4a8a30), rgb(0x2a5a20), 602));
    paintCell(img, FruitStem, smooth(rgb(0x5a4028), rgb(0x3a2818), 603));
    // Starts right after the three named cells; a fourth one needs this start moved up.
    for (int i = 3; i < 16; ++i)
        paintCell(img, i, smooth(rgb(0xf4a030), rgb(0xd0482a), 604 + i));
}

void paintTreeLeaves(Image& img) {
    Color tints[4] = {rgb(0xc88a3a), rgb(0xd0a040), rgb(0xa04a3a), rgb(0xc8b050)};
    for (int i = 0; i < 4; ++i) {
        // The four clusters differ in seed and in the tint that about 15 % of their leaves take.
        CardShade s = leafCluster(rgb(0x1e4a22), rgb(0x6a9a3a), tints[i], 70, 700 + i);
        Rect r = atlas::leafCluster(i);
        img.fill(gridCell(i % 2, i / 2, 2, 2), [&](float u, float v) {
            Rect area = gridCell(i % 2, i / 2, 2, 2);
            float fu = (area.u0 + u * (area.u1 - area.u0) - r.u0) / (r.u1 - r.u0);
            float fv = (area.v0 + v * (area.v1 - area.v0) - r.v0) / (r.v1 - r.v0);
            // The margin is not cleared as in paintCard. Clamping repeats the region's border
            // there, which is transparent because no leaf reaches it.
            Coverage c = s(clamp01(fu), clamp01(fv));
            return withAlpha(c.color, c.alpha);
        });
    }
}

void paintParticle(Image& img) {
    img.fill({0, 0, 1, 1}, [](float u, float v) {
        float dx = (u - 0.5f) * 2, dy = (v - 0.5f) * 2;
        float r = std::sqrt(dx * dx + dy * dy);
        // Gaussian glow that reaches black before the edge, hot core.
        float glow = std::exp(-r * r * 5.0f) * (1 - smoothstep(0.75f, 1.0f, r));
        float core = std::exp(-r * r * 40.0f);
        // The weights of each channel add up to 1, so the centre is white. Further out the core is
        // gone and the glow alone remains, with less blue than red: at r = 0.5 it is about 0.29,
        // giving roughly (0.27, 0.25, 0.21).
        Color c{glow * 0.95f + core * 0.05f, glow * 0.88f + core * 0.12f,
                glow * 0.75f + core * 0.25f, clamp01(glow + core)};
        return c;
    });
}

} // namespace

// Each image's texel budget sits beside its recipe, as the models' triangle budgets do. The
// software GL holds every texel and its mipmaps in process memory, and start-up decodes and
// mipmaps every file, so an image gets only the texels a 1920 x 1080 screen samples of it from
// the start view and around the orbit the demonstration circles: the finest mip level that 1 %
// of the pixels it covers sample, in all those views together and in each one where it covers
// 0.1 % of the screen (measured by tools/miplevels; "level k" below, of the painting). Each
// recipe is painted at the resolution its finest detail is drawn for and averaged down as the
// renderer builds its mip levels, so the image is that level of the painting, texel for texel.
std::vector<ImageAsset> imageAssets() {
    // In each entry the number after the size is 2 to the power of the level named above it, and
    // the painting is that many times larger: 256 with factor 4 is painted at 1024, and 64 with
    // factor 16 likewise.
    const std::string d = "3dModels/";
    return {
        // The sky dome is magnified everywhere: level 0 for all its pixels.
        {d + "panorama.png", 2048, 1024, 1, false, paintPanorama},
        // The ground, level 2 at its nearest.
        {d + "generic_grass4_col.png", 256, 256, 4, false,
         [](Image& i) {
             // Only the ground gets flowers; the platform tops below use another seed and lighter
             // greens without them.
             paintGrassTile(i, 100, rgb(0x2a4a1e), rgb(0x4a7430), rgb(0x8aa84a), true);
         }},
        // The platforms' rock and the stones: level 2.
        {d + "stone_cliff_tile_001_col.png", 256, 256, 4, false,
         [](Image& i) { paintStoneTile(i, 110); }},
        // The platforms' grass tops: level 2.
        {d + "grass.png", 128, 128, 4, false,
         [](Image& i) {
             paintGrassTile(i, 120, rgb(0x2e5222), rgb(0x527e34), rgb(0x96b452), false);
         }},
        // The mesa's cliff, level 0 in a few views when it is nearest.
        {d + "prop_rocks_rocksgrass_001_col.png", 1024, 1024, 1, false, paintPlatformRocks},
        // Flower patches and tufts: level 2. The cut-out cards' stems and blade tips, thinner
        // than a texel here, break up under the alpha test as in that level of the painting.
        {d + "prop_plants_ground_002_col.png", 256, 256, 4, true, paintPlants},
        // Level 2.
        {d + "prop_fence1_col.png", 128, 128, 4, false,
         [](Image& i) { paintWood(i, rgb(0x6a5a48), rgb(0x9a8468), false, 130); }},
        // The trunks are a few pixels wide and wrap the tile twice around: level 4.
        {d + "trees_bark_002_col.png", 64, 64, 16, false, [](Image& i) { paintBarkTile(i, 140); }},
        // Level 1.
        {d + "char_ram_col.png", 512, 512, 2, false,
         [](Image& i) {
             // Colours go in the order body, belly, head, limb, iris, nose, inner ear, tail. They
             // all have the same type, so a swapped pair still compiles.
             paintCreature(i, rgb(0xd8ccb0), rgb(0xc8bca0), rgb(0x8a7a68), rgb(0x6a5e50),
                           rgb(0x8a6a20), rgb(0x3a302a), rgb(0xb08a80), rgb(0xd8ccb0), true, 150);
         }},
        // Level 1 for the nearest sheep.
        {d + "char_sheep_col.png", 512, 512, 2, false,
         [](Image& i) {
             paintCreature(i, rgb(0xf0eadc), rgb(0xe0d8c8), rgb(0x2a2624), rgb(0x24201e),
                           rgb(0x6a4a20), rgb(0x3a3230), rgb(0x8a6a64), rgb(0xf0eadc), true, 160);
         }},
        // Level 2 for the nearest cluster.
        {d + "prop_mushrooms_001_col.png", 256, 256, 4, false, paintMushrooms},
        // Level 0.
        {d + "trees_log_001_col.png", 1024, 1024, 1, true,
         [](Image& i) { paintWood(i, rgb(0x5a4634), rgb(0xc09a6a), true, 170); }},
        // Level 2.
        {d + "tree_stumps_col.png", 256, 256, 4, false,
         [](Image& i) { paintWood(i, rgb(0x5e4a38), rgb(0xc8a070), false, 180); }},
        // Level 3.
        {d + "prop_bridge_col.png", 128, 128, 8, false,
         [](Image& i) { paintWood(i, rgb(0x5a4a3a), rgb(0xa08060), false, 190); }},
        // The largest animal: level 0.
        {d + "rabbit_skin_eye_col.png", 512, 512, 1, false,
         [](Image& i) {
             // The tail has its own near-white colour instead of repeating the body's.
             paintCreature(i, rgb(0x9a7a5a), rgb(0xe8dcc8), rgb(0x8a6c50), rgb(0x8a6c50),
                           rgb(0x4a2a10), rgb(0xd08a8a), rgb(0xe0a0a0), rgb(0xf4f0e8), false, 200);
         }},
        // Level 1.
        {d + "flyingsquirrel_skin_tail_col.png", 256, 256, 2, false,
         [](Image& i) {
             paintCreature(i, rgb(0x8a7a64), rgb(0xe8e0d0), rgb(0x7a6a58), rgb(0x6a5a4a),
                           rgb(0x1a1008), rgb(0xc08080), rgb(0xc8a090), rgb(0x7a6a58), false, 210);
         }},
        // Level 0.
        {d + "chinchilla_skin_eye_col.png", 512, 512, 1, false,
         [](Image& i) {
             paintCreature(i, rgb(0x9a9ca4), rgb(0xe8e8ea), rgb(0x8a8c94), rgb(0xb8b8bc),
                           rgb(0x1a1008), rgb(0xd09a9a), rgb(0xe0a8a8), rgb(0x7a7c84), false, 220);
         }},
        // Level 0.
        {d + "squirrel_fur_eye_col.png", 512, 512, 1, false,
         [](Image& i) {
             paintCreature(i, rgb(0xb8602a), rgb(0xf0e0c8), rgb(0xa8582a), rgb(0x9a5026),
                           rgb(0x1a1008), rgb(0x5a3a2a), rgb(0xc08068), rgb(0xc06a30), false, 230);
         }},
        // Level 1.
        {d + "char_momo_col.png", 512, 512, 2, false,
         [](Image& i) {
             paintCreature(i, rgb(0x8a5e3c), rgb(0xc8a07a), rgb(0x7a5234), rgb(0x7a5234),
                           rgb(0x6a4a10), rgb(0x3a2620), rgb(0xd8a88a), rgb(0x6a4630), false, 240);
             // Must follow paintCreature, which has already filled this cell with the head colour;
             // the paler face replaces it.
             paintCell(i, atlas::Face, smooth(rgb(0xe0b894), rgb(0xc89a78), 241));
         }},
        // Level 2.
        {d + "props_pickups_apricot_diff.png", 128, 128, 4, false, paintApricot},
        // Level 0 for the nearest rat.
        {d + "rat_col.png", 512, 512, 1, false,
         [](Image& i) {
             // Limbs, nose, ears and tail share pinkish tones close to each other, so they read as
             // bare skin against the grey body.
             paintCreature(i, rgb(0x6e6660), rgb(0xb0a89c), rgb(0x66605a), rgb(0xd8a8a0),
                           rgb(0x100808), rgb(0xe0a0a0), rgb(0xe0a8a8), rgb(0xd8a0a0), false, 250);
         }},
        // The crowns: level 2; the clusters' leaves keep their outline and twigs.
        {d + "trees_leaves_003_col.png", 256, 256, 4, true, paintTreeLeaves},
        // Level 2; the wing and tail cards keep their fans of feather tips.
        {d + "char_bird_col.png", 128, 128, 4, true, paintBird},
        // The lights' sprite, not one of the scene's images.
        {"Source/particle.png", 128, 128, 1, true, paintParticle},
    };
}

} // namespace assetgen
