// Triangle mesh with one texture coordinate per vertex, and its OBJ writer.
#pragma once

#include "MathTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A region of a texture, in texture coordinates (v = 0 is the image's bottom row).
struct Rect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Vec2 map(const Vec2& t) const { return {u0 + (u1 - u0) * t.x, v0 + (v1 - v0) * t.y}; }
    Rect inset(float f) const {
        float du = (u1 - u0) * f, dv = (v1 - v0) * f;
        return {u0 + du, v0 + dv, u1 - du, v1 - dv};
    }
};

// Cell (col, row) of a cols x rows grid; row 0 is at the bottom.
inline Rect gridCell(int col, int row, int cols, int rows) {
    return {static_cast<float>(col) / cols, static_cast<float>(row) / rows,
            static_cast<float>(col + 1) / cols, static_cast<float>(row + 1) / rows};
}

struct Bounds {
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};
    void add(const Vec3& p);
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 halfExtent() const { return (max - min) * 0.5f; }
    float halfDiagonal() const { return length(halfExtent()); }
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<std::array<uint32_t, 3>> triangles;
    // Optional: when set (one per vertex) the OBJ carries them and the loader uses them
    // instead of generating its own; used for foliage, which is lit like a soft volume.
    std::vector<Vec3> normals;

    uint32_t vertex(const Vec3& p, const Vec2& t) {
        positions.push_back(p);
        uvs.push_back(t);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Counter-clockwise seen from the side the face points to.
    void triangle(uint32_t a, uint32_t b, uint32_t c) { triangles.push_back({a, b, c}); }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    Mesh& transform(const Affine& m);
    // Moves all texture coordinates (assumed in 0..1) into `r`.
    Mesh& mapUv(const Rect& r);
    Mesh& flipWinding();
    void append(const Mesh& other);
    void append(const Mesh& other, const Affine& m);
    Bounds bounds() const;
    size_t triangleCount() const { return triangles.size(); }
};

// Writes `mesh` as Wavefront OBJ (v, vt, f v/vt). Returns the bytes written, 0 on failure.
size_t writeObj(const Mesh& mesh, const std::string& path, const std::string& comment);

} // namespace assetgen
