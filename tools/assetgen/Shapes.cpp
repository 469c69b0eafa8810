/*
 * Builds triangle meshes from a few numbers, outlines or callbacks. Most builders lay down rows of
 * vertices and then join neighbouring rows by index, so the order in which vertices are added is
 * part of the indexing and must change together with it. Round shapes repeat their first column at
 * the seam, which lets u reach 1 there. The caps of extrude come from flatShape, and curve yields
 * point lists of the kind that tube sweeps along. Nothing is shared between calls.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Needs at least one profile point and one segment. Adds segments + 1 vertices per ring, then two
// triangles per grid cell.
Mesh lathe(const std::vector<Vec2>& profile, int segments,
           const std::function<float(float angle, float t)>& radiusScale) {
    Mesh m;
    const int rings = static_cast<int>(profile.size());
    std::vector<float> along(rings, 0.0f);
    for (int i = 1; i < rings; ++i) {
        float dr = profile[i].x - profile[i - 1].x, dy = profile[i].y - profile[i - 1].y;
        along[i] = along[i - 1] + std::sqrt(dr * dr + dy * dy);
    }
    // A profile without length divides by 1 instead of 0, which leaves t at 0.
    float total = along.back() > 0 ? along.back() : 1.0f;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * kPi * j / segments;
            float t = along[i] / total;
            // The seam column hands angle 0 to radiusScale, so both copies of the seam get the
            // same radius even from a function that does not repeat after a full turn.
            float r = profile[i].x * (radiusScale ? radiusScale(j == segments ? 0.0f : a, t) : 1);
            m.vertex({r * std::cos(a), profile[i].y, -r * std::sin(a)},
                     {static_cast<float>(j) / segments, t});
        }
    // Angle grows counter-clockwise seen from above, so (up, around) faces outwards.
    auto idx = [&](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i + 1 < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // All vertices of a zero-radius ring coincide, so one of the cell's two triangles
            // would have no area and is left out. The test is exact: a tiny radius still gets
            // both.
            bool bottomClosed = profile[i].x == 0.0f, topClosed = profile[i + 1].x == 0.0f;
            if (!bottomClosed)
                m.triangle(idx(i, j), idx(i, j + 1), idx(i + 1, j + 1));
            if (!topClosed)
                m.triangle(idx(i, j), idx(i + 1, j + 1), idx(i + 1, j));
        }
    return m;
}

// Points of a unit sphere are stretched by `r` and then scaled by 1 + displace, so 0.1 pushes a
// point out by a tenth. With rings = 4 the latitudes are -90, -45, 0, 45 and 90 degrees.
Mesh ellipsoid(const Vec3& r, int segments, int rings,
               const std::function<float(const Vec3& dir)>& displace) {
    Mesh m;
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * i / rings - kPi / 2;
        for (int j = 0; j <= segments; ++j) {
            // Angle 0 at the seam gives exactly the first column's direction, so position and
            // displacement match and no crack opens.
            float a = 2 * kPi * (j == segments ? 0 : j) / segments;
            Vec3 d{std::cos(phi) * std::cos(a), std::sin(phi), -std::cos(phi) * std::sin(a)};
            float s = displace ? 1.0f + displace(d) : 1.0f;
            m.vertex(d * r * s, {static_cast<float>(j) / segments, static_cast<float>(i) / rings});
        }
    }
    auto idx = [&](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // The first and last rings shrink to the poles, where one triangle of each cell would
            // be a sliver.
            if (i != 0)
                m.triangle(idx(i, j), idx(i, j + 1), idx(i + 1, j + 1));
            if (i != rings - 1)
                m.triangle(idx(i, j), idx(i + 1, j + 1), idx(i + 1, j));
        }
    return m;
}

Mesh box(const Vec3& lo, const Vec3& hi) {
    Mesh m;
    // `du` x `dv` must point out of the box, since it sets the winding; for -x, Z x Y = -x. Each
    // face adds its own four vertices, so corners can carry different texture coordinates.
    auto face = [&](Vec3 o, Vec3 du, Vec3 dv) {
        uint32_t a = m.vertex(o, {0, 0}), b = m.vertex(o + du, {1, 0});
        uint32_t c = m.vertex(o + du + dv, {1, 1}), d = m.vertex(o + dv, {0, 1});
        m.quad(a, b, c, d);
    };
    Vec3 s = hi - lo;
    Vec3 X{s.x, 0, 0}, Y{0, s.y, 0}, Z{0, 0, s.z};
    face(lo, Z, Y);                 // -x
    face(lo + X + Z, Z * -1.0f, Y); // +x
    face(lo, X, Z);                 // -y
    face(lo + Y + Z, X, Z * -1.0f); // +y
    face(lo + X, X * -1.0f, Y);     // -z
    face(lo + Z, X, Y);             // +z
    return m;
}

// Needs two or more points, with neighbours apart, because tangents come from their differences.
// `t` is the distance travelled divided by the total length, not the point index.
Mesh tube(const std::vector<Vec3>& path, int sides, const std::function<float(float t)>& radiusAt,
          bool capEnds) {
    Mesh m;
    const int n = static_cast<int>(path.size());
    std::vector<float> along(n, 0.0f);
    for (int i = 1; i < n; ++i)
        along[i] = along[i - 1] + length(path[i] - path[i - 1]);
    float total = along.back() > 0 ? along.back() : 1.0f;
    // Parallel-transported frame so the tube does not twist.
    Vec3 tangent = normalize(path[1] - path[0]);
    // The helper axis must not be nearly parallel to the tangent or the cross product vanishes, so
    // steep starts switch from y to x.
    Vec3 side = std::fabs(tangent.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 nrm = normalize(cross(side, tangent));
    std::vector<Vec3> centres, normals, binormals;
    for (int i = 0; i < n; ++i) {
        // Inner rings use the chord between both neighbours and so tilt halfway into the bend; the
        // ends have one neighbour.
        Vec3 t = i == 0       ? path[1] - path[0]
                 : i == n - 1 ? path[n - 1] - path[n - 2]
                              : path[i + 1] - path[i - 1];
        t = normalize(t);
        // Removing the part of the previous normal that lies along the new tangent carries the
        // frame on with little rotation. Each ring depends on the one before it, so the loop must
        // run in path order.
        nrm = normalize(nrm - t * dot(nrm, t));
        normals.push_back(nrm);
        binormals.push_back(cross(t, nrm));
    }
    for (int i = 0; i < n; ++i) {
        float r = radiusAt(along[i] / total);
        for (int j = 0; j <= sides; ++j) {
            float a = 2 * kPi * (j == sides ? 0 : j) / sides;
            Vec3 off = normals[i] * (std::cos(a) * r) + binormals[i] * (std::sin(a) * r);
            m.vertex(path[i] + off, {static_cast<float>(j) / sides, along[i] / total});
        }
    }
    auto idx = [&](int i, int j) { return static_cast<uint32_t>(i * (sides + 1) + j); };
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j < sides; ++j)
            m.quad(idx(i, j), idx(i, j + 1), idx(i + 1, j + 1), idx(i + 1, j));
    if (capEnds) {
        for (int end = 0; end < 2; ++end) {
            int i = end == 0 ? 0 : n - 1;
            float r = radiusAt(end == 0 ? 0.0f : 1.0f);
            // A ring of radius zero is already a point and needs no cap.
            if (r <= 0)
                continue;
            // The hub is a new vertex but the rim reuses the ring's, so a cap samples just the row
            // v = 0 or v = 1 of the texture.
            uint32_t c = m.vertex(path[i], {0.5f, end == 0 ? 0.0f : 1.0f});
            for (int j = 0; j < sides; ++j) {
                if (end == 0)
                    m.triangle(c, idx(i, j + 1), idx(i, j));
                else
                    m.triangle(c, idx(i, j), idx(i, j + 1));
            }
        }
    }
    return m;
}

Mesh extrude(const std::vector<Vec2>& outline, float height) {
    Mesh m;
    const int n = static_cast<int>(outline.size());
    Vec2 c{0, 0};
    for (const Vec2& p : outline) {
        c.x += p.x / n;
        c.y += p.y / n;
    }
    float perimeter = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 &a = outline[i], &b = outline[(i + 1) % n];
        perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    // Sides.
    float run = 0;
    // u advances with edge length: a 1 x 3 rectangle has perimeter 8 and breaks at 0, 0.125, 0.5,
    // 0.625 and 1. Each side has its own vertices, so its corners are not shared.
    for (int i = 0; i < n; ++i) {
        const Vec2 &a = outline[i], &b = outline[(i + 1) % n];
        float len = std::hypot(b.x - a.x, b.y - a.y);
        float u0 = run / perimeter, u1 = (run + len) / perimeter;
        run += len;
        uint32_t v0 = m.vertex({a.x, 0, a.y}, {u0, 0}), v1 = m.vertex({b.x, 0, b.y}, {u1, 0});
        uint32_t v2 = m.vertex({b.x, height, b.y}, {u1, 1}),
                 v3 = m.vertex({a.x, height, a.y}, {u0, 1});
        m.quad(v0, v3, v2, v1);
    }
    // Caps.
    Mesh top = flatShape(outline);
    // Copied before the top is raised, so the bottom stays at y = 0.
    Mesh bottom = top;
    bottom.flipWinding();
    top.transform(Affine::translate({0, height, 0}));
    m.append(top);
    m.append(bottom);
    // Outline is counter-clockwise in (x, z) seen from +y when the side faces point inwards;
    // detect from the signed area and fix.
    float area = 0;
    // Twice the signed area; only the sign counts. The unit square (0,0), (1,0), (1,1), (0,1)
    // gives 2 and keeps its sides.
    for (int i = 0; i < n; ++i) {
        const Vec2 &a = outline[i], &b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The sides were added first, two triangles each, so they are the first 2n entries. The caps
    // after them were already oriented by flatShape and must stay untouched.
    if (area < 0) {
        // Sides were built facing inwards: flip just the side quads.
        for (int i = 0; i < 2 * n; ++i)
            std::swap(m.triangles[i][1], m.triangles[i][2]);
    }
    return m;
}

// The fan's hub is the average of the corners, and the outline must be visible from there or
// triangles overlap.
Mesh flatShape(const std::vector<Vec2>& outline) {
    Mesh m;
    const int n = static_cast<int>(outline.size());
    Vec2 c{0, 0}, lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2& p : outline) {
        c.x += p.x / n;
        c.y += p.y / n;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    auto uvOf = [&](Vec2 p) {
        return Vec2{(p.x - lo.x) / std::max(1e-6f, hi.x - lo.x),
                    (p.y - lo.y) / std::max(1e-6f, hi.y - lo.y)};
    };
    uint32_t centre = m.vertex({c.x, 0, c.y}, uvOf(c));
    uint32_t first = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t v = m.vertex({outline[i].x, 0, outline[i].y}, uvOf(outline[i]));
        if (i == 0)
            first = v;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t a = first + i, b = first + (i + 1) % n;
        // Face +y: (centre, b, a) is counter-clockwise from above for a CCW (x, z) outline
        // in a right-handed frame where +z points towards the viewer's bottom.
        m.triangle(centre, b, a);
    }
    // Make sure the fan faces +y whatever the outline's direction.
    if (!m.triangles.empty()) {
        // One triangle speaks for the whole fan, because a star-shaped outline turns the same way
        // round its hub throughout.
        const auto& t = m.triangles[0];
        Vec3 nrm =
            cross(m.positions[t[1]] - m.positions[t[0]], m.positions[t[2]] - m.positions[t[0]]);
        if (nrm.y < 0)
            m.flipWinding();
    }
    return m;
}

// The bend grows with the square of the height: bend 0.9 in 3 steps puts the rows at z = 0, -0.1,
// -0.4 and -0.9. `steps` must be at least 1.
Mesh card(float w, float h, float bend, int steps, bool twoSided) {
    Mesh m;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float y = h * t, z = -bend * t * t;
        m.vertex({-w / 2, y, z}, {0, t});
        m.vertex({w / 2, y, z}, {1, t});
    }
    for (int i = 0; i < steps; ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
        m.quad(a, b, c, d); // faces +z
    }
    if (twoSided) {
        Mesh back = m;
        back.flipWinding();
        // Nudge the back face so the two sides never fight in the depth buffer.
        back.transform(Affine::translate({0, 0, -0.002f * h}));
        m.append(back);
    }
    return m;
}

// Both callbacks run once per grid point and must be set. x0 < x1 and z0 < z1 keep the faces
// turned up.
Mesh heightfield(int nx, int nz, float x0, float x1, float z0, float z1,
                 const std::function<float(float x, float z)>& height,
                 const std::function<Vec2(float x, float z)>& uvAt) {
    Mesh m;
    for (int i = 0; i <= nz; ++i)
        for (int j = 0; j <= nx; ++j) {
            float x = lerp(x0, x1, static_cast<float>(j) / nx);
            float z = lerp(z0, z1, static_cast<float>(i) / nz);
            m.vertex({x, height(x, z), z}, uvAt(x, z));
        }
    auto idx = [&](int i, int j) { return static_cast<uint32_t>(i * (nx + 1) + j); };
    for (int i = 0; i < nz; ++i)
        for (int j = 0; j < nx; ++j) {
            // z grows towards the viewer: (i,j) -> (i+1,j) -> (i+1,j+1) is CCW from above.
            if ((i + j) % 2 == 0) {
                // The diagonal alternates like a chessboard, so slopes show no grain in one
                // direction.
                m.triangle(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1));
                m.triangle(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1));
            } else {
                m.triangle(idx(i, j), idx(i + 1, j), idx(i, j + 1));
                m.triangle(idx(i + 1, j), idx(i + 1, j + 1), idx(i, j + 1));
            }
        }
    return m;
}

Mesh leafStrip(float len, float wid, float arch, int steps, float tipRound, float cup) {
    Mesh m;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        // Widest near t = 0.4, where t^0.75 is 0.5. The clamp matters at t = 1: sin can come out
        // just below zero there, and pow would return NaN.
        float pointed = std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, 0.75f))), 0.8f);
        float round =
            std::sqrt(std::max(0.0f, 1 - std::pow(std::max(0.0f, t * 1.15f - 0.15f), 2.0f)));
        // Half the width at this row. `tipRound` 0 keeps the pointed outline and 1 takes the wider
        // of both; the t * 4 ramp still starts the round one from zero at the base.
        float w =
            0.5f * wid * lerp(pointed, std::max(pointed, round * std::min(1.0f, t * 4)), tipRound);
        float y = len * t, z = -arch * t * t;
        // u follows the real width, so the texture is trimmed by the outline instead of squeezed
        // into it.
        m.vertex({-w, y, z + cup * w}, {0.5f - w / wid, t});
        m.vertex({0, y, z}, {0.5f, t});
        m.vertex({w, y, z + cup * w}, {0.5f + w / wid, t});
    }
    for (int i = 0; i < steps; ++i) {
        uint32_t a = 3 * i;
        m.quad(a, a + 1, a + 4, a + 3);
        m.quad(a + 1, a + 2, a + 5, a + 4);
    }
    return m;
}

Mesh petal(float len, float wid, float arch, float cup, bool roundTip) {
    Mesh m;
    const float w = wid * 0.5f, mid = 0.45f, tw = 0.55f * w;
    auto z = [&](float t) { return -arch * t * t; };
    uint32_t base = m.vertex({0, 0, 0}, {0.5f, 0});
    uint32_t l = m.vertex({-w, len * mid, z(mid) + cup * w}, {0, mid});
    uint32_t r = m.vertex({w, len * mid, z(mid) + cup * w}, {1, mid});
    // Without a fold the midrib needs no vertex of its own.
    const bool folded = cup != 0.0f;
    // The 0 is a placeholder that the flat branches do not read.
    uint32_t c = folded ? m.vertex({0, len * mid, z(mid)}, {0.5f, mid}) : 0;
    if (folded) {
        m.triangle(base, c, l);
        m.triangle(base, r, c);
    } else {
        m.triangle(base, r, l);
    }
    if (!roundTip) {
        uint32_t tip = m.vertex({0, len, z(1)}, {0.5f, 1});
        if (folded) {
            m.triangle(l, c, tip);
            m.triangle(c, r, tip);
        } else {
            m.triangle(l, r, tip);
        }
        return m;
    }
    // 0.275 is tw / wid, 0.55 * 0.5, so the blunt end keeps the texture's scale across.
    uint32_t tl = m.vertex({-tw, len, z(1) + cup * tw}, {0.5f - 0.275f, 1});
    uint32_t tr = m.vertex({tw, len, z(1) + cup * tw}, {0.5f + 0.275f, 1});
    if (folded) {
        m.triangle(l, c, tl);
        m.triangle(c, tr, tl);
        m.triangle(c, r, tr);
    } else {
        m.triangle(l, r, tr);
        m.triangle(l, tr, tl);
    }
    return m;
}

// Returns steps + 1 points including both ends. At t = 0.5 the weights are 0.25, 0.5 and 0.25, so
// the curve bends towards `control` without reaching it.
std::vector<Vec3> curve(const Vec3& a, const Vec3& control, const Vec3& b, int steps) {
    std::vector<Vec3> pts;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        pts.push_back(a * ((1 - t) * (1 - t)) + control * (2 * (1 - t) * t) + b * (t * t));
    }
    return pts;
}

Affine alignY(const Vec3& dir) {
    Vec3 d = normalize(dir);
    Vec3 axis = cross({0, 1, 0}, d);
    float s = length(axis), c = d.y;
    // Parallel vectors leave no rotation axis: up needs no turn, down is a half turn about x.
    if (s < 1e-6f)
        return c > 0 ? Affine{} : Affine::rotateX(180);
    // atan2 of sine and cosine gives the angle, converted to degrees; +x gives s = 1, c = 0 and so
    // 90.
    return Affine::rotate(std::atan2(s, c) * 180.0f / kPi, axis);
}

} // namespace assetgen
