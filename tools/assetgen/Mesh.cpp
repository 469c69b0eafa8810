/*
 * Meshes are built by transforming parts and appending them to one another, then written as OBJ
 * text. Positions, uvs and normals are parallel arrays addressed by a single index per triangle
 * corner, so whatever adds vertices must extend them together. Triangle winding marks the outer
 * side, and transform keeps it right under mirroring.
 */
#include "Mesh.h"

#include "OutputFile.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

void Bounds::add(const Vec3& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Mesh& Mesh::transform(const Affine& m) {
    for (Vec3& p : positions)
        p = m.apply(p);
    // Normals are directions, so the translation is dropped, and they are brought back to unit
    // length because scaling changes it.
    Affine linear = m;
    linear.m[0][3] = linear.m[1][3] = linear.m[2][3] = 0;
    for (Vec3& n : normals)
        n = normalize(linear.apply(n));
    // A mirroring transform turns faces inside out; keep them facing outwards.
    Vec3 a{m.m[0][0], m.m[1][0], m.m[2][0]}, b{m.m[0][1], m.m[1][1], m.m[2][1]},
        c{m.m[0][2], m.m[1][2], m.m[2][2]};
    // This triple product of the columns is the determinant. scale({-1, 1, 1}) gives -1 and flips;
    // mirroring on two axes gives +1 and needs no flip.
    if (dot(cross(a, b), c) < 0)
        flipWinding();
    return *this;
}

Mesh& Mesh::mapUv(const Rect& r) {
    for (Vec2& t : uvs)
        t = r.map(t);
    return *this;
}

Mesh& Mesh::flipWinding() {
    // Swapping two corners reverses the order and keeps the first corner in place; the stored
    // normals are not changed.
    for (auto& t : triangles)
        std::swap(t[1], t[2]);
    return *this;
}

void Mesh::append(const Mesh& other) {
    // Taken before the insertions: with 100 vertices already here, the other mesh's index 0
    // becomes 100. `other` must not be this mesh, since a vector cannot insert its own range.
    uint32_t base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    for (const auto& t : other.triangles)
        triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

void Mesh::append(const Mesh& other, const Affine& m) {
    // Works on a copy, so one part can be placed many times from the same source.
    Mesh copy = other;
    copy.transform(m);
    append(copy);
}

Bounds Mesh::bounds() const {
    Bounds b;
    for (const Vec3& p : positions)
        b.add(p);
    return b;
}

size_t writeObj(const Mesh& mesh, const std::string& path, const std::string& comment) {
    OutputFile out(path);
    FILE* f = out.get();
    if (!f)
        return 0;
    std::fprintf(f, "# %s\n# %zu vertices, %zu triangles\n", comment.c_str(), mesh.positions.size(),
                 mesh.triangles.size());
    // Print -0.0000 as 0.0000 so tiny rounding differences never change the bytes.
    auto clean = [](float v) { return (v > -0.00005f && v < 0.00005f) ? 0.0f : v; };
    for (const Vec3& p : mesh.positions)
        std::fprintf(f, "v %.4f %.4f %.4f\n", clean(p.x), clean(p.y), clean(p.z));
    for (const Vec2& t : mesh.uvs)
        std::fprintf(f, "vt %.4f %.4f\n", clean(t.x), clean(t.y));
    // Joining parts with and without normals leaves the counts unequal, and the file then carries
    // no normals at all.
    bool withNormals = mesh.normals.size() == mesh.positions.size();
    if (withNormals)
        for (const Vec3& n : mesh.normals)
            std::fprintf(f, "vn %.3f %.3f %.3f\n", clean(n.x), clean(n.y), clean(n.z));
    // OBJ counts from 1, hence the + 1. The same number serves position, uv and normal, which
    // needs one uv for each position.
    for (const auto& t : mesh.triangles) {
        if (withNormals)
            std::fprintf(f, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", t[0] + 1, t[0] + 1, t[0] + 1,
                         t[1] + 1, t[1] + 1, t[1] + 1, t[2] + 1, t[2] + 1, t[2] + 1);
        else
            std::fprintf(f, "f %u/%u %u/%u %u/%u\n", t[0] + 1, t[0] + 1, t[1] + 1, t[1] + 1,
                         t[2] + 1, t[2] + 1);
    }
    // ftell gives -1 on failure, so the sign is tested before the conversion to an unsigned size.
    const long size = std::ftell(f);
    return out.commit() && size > 0 ? static_cast<size_t>(size) : 0;
}

} // namespace assetgen
