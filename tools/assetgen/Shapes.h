// Reusable shape builders. Every builder gives texture coordinates in 0..1 so the
// result can be moved into an atlas region with Mesh::mapUv.
#pragma once

#include "Mesh.h"

#include <functional>
#include <vector>

namespace assetgen {

// Surface of revolution about +y. `profile` holds (radius, height) from bottom to top;
// u runs around, v along the profile. A zero radius closes the end.
Mesh lathe(const std::vector<Vec2>& profile, int segments,
           const std::function<float(float angle, float t)>& radiusScale = nullptr);

// Ellipsoid with radii `r`, optionally displaced along its normal direction by
// `displace(unit direction)` (a fraction of the radius). u around y, v from bottom pole.
Mesh ellipsoid(const Vec3& r, int segments, int rings,
               const std::function<float(const Vec3& dir)>& displace = nullptr);

// Axis-aligned box; each face maps the whole 0..1 square.
Mesh box(const Vec3& min, const Vec3& max);

// Tube along a polyline with radius radiusAt(t), t in 0..1 along the path; ends closed.
// u runs around, v along the path from 0 to 1.
Mesh tube(const std::vector<Vec3>& path, int sides, const std::function<float(float t)>& radiusAt,
          bool capEnds = true);

// Closed prism from a star-shaped outline (x, z) in the xz plane, from y = 0 to y = height.
Mesh extrude(const std::vector<Vec2>& outline, float height);

// Flat two-sided card in the xy plane: width w (centred on x = 0), from y = 0 to y = h,
// bent back along z by `bend` at the top. Both sides get their own faces so the lit side
// always faces the viewer.
Mesh card(float w, float h, float bend, int steps = 3, bool twoSided = true);

// Flat outline (star-shaped about its first point's centroid) filled as a fan in the xz
// plane, facing +y; u, v = position mapped from the outline's bounding box.
Mesh flatShape(const std::vector<Vec2>& outline);

// Grid of nx x nz quads over [x0,x1] x [z0,z1] with height fn(x, z), facing +y.
Mesh heightfield(int nx, int nz, float x0, float x1, float z0, float z1,
                 const std::function<float(float x, float z)>& height,
                 const std::function<Vec2(float x, float z)>& uvAt);

// Leaf or petal as a shaped strip along +y (widest below the middle, pointed or round
// tip), arching back along -z by `arch` at the tip and cupped by `cup`; faces +z.
Mesh leafStrip(float len, float wid, float arch, int steps, float tipRound = 0.0f,
               float cup = 0.0f);

// Petal or leaf of few triangles along +y, facing +z: widest (`wid`) a little below the
// middle, where the midrib folds the sides forwards by `cup` (a fraction of the half width),
// then a point or (roundTip) a blunt end; arching back along -z by `arch` at the tip.
// Folded: 4 triangles pointed, 5 round; flat (cup 0): 2 or 3.
Mesh petal(float len, float wid, float arch, float cup, bool roundTip);

// Points along a quadratic Bezier curve.
std::vector<Vec3> curve(const Vec3& a, const Vec3& control, const Vec3& b, int steps);

// Transform that maps +y onto `dir` (rotating about the axis perpendicular to both).
Affine alignY(const Vec3& dir);

} // namespace assetgen
