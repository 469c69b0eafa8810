#include "objloader/ObjLoader.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Unit length, or (0, 0, 1) for a vector without a direction.
Vec3 unitOrZAxis(Vec3 v) {
    const float length = std::sqrt(dot(v, v));
    if (!(length > 0.0f) || !std::isfinite(length))
        return {0.0f, 0.0f, 1.0f};
    return v * (1.0f / length);
}

// Faces meeting at more than this angle keep separate normals along their shared edge.
const float kCreaseCosine = std::cos(1.0471976f);

// One triangle corner as the file describes it, before vertices are merged.
struct Corner {
    Vec3 position;
    float u, v;
    Vec3 normal;
    bool hasTexCoord;
    bool hasNormal;
};

Vec3 toVec3(const aiVector3D& v) { return {v.x, v.y, v.z}; }

// Whether a whole word is a finite number.
bool isNumber(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(value);
}

// Whether the file's vertex, texture-coordinate and normal records are plain numbers, and every
// index of its faces, lines and points names such a record (1 to the total count, or -1 to
// minus the count read so far). The reader throws on a malformed record or an index out of
// range, and does so after it has built meshes that it then never frees: such a file is
// refused before the reader sees it.
bool recordsWellFormed(const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::string> lines;
    std::string line, joined;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            joined += line + ' ';
            continue;
        }
        lines.push_back(joined + line);
        joined.clear();
    }
    if (!joined.empty())
        lines.push_back(joined);

    // v, vt, vn: the records, and how many numbers each needs at least.
    const char* const kinds[3] = {"v", "vt", "vn"};
    const int leastNumbers[3] = {3, 1, 3};
    long total[3] = {0, 0, 0};
    for (const std::string& l : lines) {
        std::istringstream words(l);
        std::string keyword, word;
        words >> keyword;
        for (int kind = 0; kind < 3; ++kind) {
            if (keyword != kinds[kind])
                continue;
            int numbers = 0;
            while (words >> word) {
                if (!isNumber(word))
                    return false;
                ++numbers;
            }
            if (numbers < leastNumbers[kind])
                return false;
            ++total[kind];
        }
    }
    long seen[3] = {0, 0, 0};
    for (const std::string& l : lines) {
        std::istringstream words(l);
        std::string keyword, corner;
        words >> keyword;
        for (int kind = 0; kind < 3; ++kind)
            seen[kind] += keyword == kinds[kind];
        if (keyword != "f" && keyword != "l" && keyword != "p")
            continue;
        while (words >> corner) {
            std::istringstream parts(corner);
            std::string part;
            for (int kind = 0; kind < 3 && std::getline(parts, part, '/'); ++kind) {
                if (part.empty())
                    continue;
                char* end = nullptr;
                const long index = std::strtol(part.c_str(), &end, 10);
                if (*end != '\0' || index == 0 || index > total[kind] || index < -seen[kind])
                    return false;
            }
        }
    }
    return true;
}

// Reads the file's faces as triangle fans, three corners per triangle, all meshes (groups,
// materials) in one list. The reader's own triangulation is not used: it starts quads at a
// concave corner and clips larger polygons as ears, while the scene's models expect fans around
// the first corner. Points and lines are skipped. False when the file cannot be read or a face
// refers to a vertex the mesh does not have.
bool readTriangleCorners(const char* file, std::vector<Corner>& corners) {
    if (!recordsWellFormed(file))
        return false;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file, 0);
    if (scene == nullptr)
        return false;
    size_t cornerCount = 0;
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned int f = 0; mesh != nullptr && f < mesh->mNumFaces; ++f)
            if (mesh->mFaces[f].mNumIndices >= 3)
                cornerCount += 3 * (mesh->mFaces[f].mNumIndices - 2);
    }
    corners.reserve(cornerCount);
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        if (mesh == nullptr || mesh->mVertices == nullptr)
            continue;
        const bool hasTexCoords = mesh->HasTextureCoords(0);
        const bool hasNormals = mesh->HasNormals();
        auto corner = [&](unsigned int i) {
            Corner c{};
            c.position = toVec3(mesh->mVertices[i]);
            c.hasTexCoord = hasTexCoords;
            if (hasTexCoords) {
                c.u = mesh->mTextureCoords[0][i].x;
                c.v = mesh->mTextureCoords[0][i].y;
            }
            // Corners without a normal in a mesh that has some come back as zero vectors.
            if (hasNormals) {
                c.normal = toVec3(mesh->mNormals[i]);
                c.hasNormal = dot(c.normal, c.normal) > 0.0f;
                if (c.hasNormal)
                    c.normal = unitOrZAxis(c.normal);
            }
            return c;
        };
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices < 3)
                continue;
            for (unsigned int i = 0; i < face.mNumIndices; ++i) {
                if (face.mIndices[i] >= mesh->mNumVertices)
                    return false;
                // Positions that are no numbers could not be ordered or fitted.
                const aiVector3D& p = mesh->mVertices[face.mIndices[i]];
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                    return false;
            }
            for (unsigned int i = 1; i + 1 < face.mNumIndices; ++i) {
                corners.push_back(corner(face.mIndices[0]));
                corners.push_back(corner(face.mIndices[i]));
                corners.push_back(corner(face.mIndices[i + 1]));
            }
        }
    }
    return true;
}

// Files without texture coordinates get a planar projection onto the xz plane, spanning the
// model's bounding box once, so that a texture at least shows on the ground-facing shape.
void deriveTexCoords(std::vector<Corner>& corners) {
    float minX = corners[0].position.x, maxX = minX;
    float minZ = corners[0].position.z, maxZ = minZ;
    for (const Corner& c : corners) {
        minX = std::min(minX, c.position.x);
        maxX = std::max(maxX, c.position.x);
        minZ = std::min(minZ, c.position.z);
        maxZ = std::max(maxZ, c.position.z);
    }
    const float extent = std::max(maxX - minX, maxZ - minZ);
    const float factor = extent > 0.0f ? 1.0f / extent : 1.0f;
    for (Corner& c : corners) {
        if (c.hasTexCoord)
            continue;
        c.u = (c.position.x - minX) * factor;
        c.v = (c.position.z - minZ) * factor;
    }
}

bool samePosition(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool positionLess(const Vec3& a, const Vec3& b) {
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// Smooth normals for the corners the file gave none: a corner's normal sums the normals of the
// triangles around its position, each weighted by its area (the cross product's length is twice
// it), but only of triangles within the crease angle of the corner's own triangle.
void generateNormals(std::vector<Corner>& corners) {
    const size_t triangleCount = corners.size() / 3;
    std::vector<Vec3> weighted(triangleCount), unit(triangleCount);
    for (size_t t = 0; t < triangleCount; ++t) {
        const Vec3 p0 = corners[3 * t].position;
        weighted[t] = cross(corners[3 * t + 1].position - p0, corners[3 * t + 2].position - p0);
        const float length = std::sqrt(dot(weighted[t], weighted[t]));
        unit[t] = length > 0.0f ? weighted[t] * (1.0f / length) : Vec3{0.0f, 0.0f, 0.0f};
    }

    // Corners sorted by position, so that those around one position form a run.
    struct PositionedCorner {
        Vec3 position;
        uint32_t corner;
    };
    std::vector<PositionedCorner> order;
    for (size_t i = 0; i < corners.size(); ++i)
        if (!corners[i].hasNormal)
            order.push_back({corners[i].position, static_cast<uint32_t>(i)});
    std::sort(order.begin(), order.end(), [](const PositionedCorner& a, const PositionedCorner& b) {
        return positionLess(a.position, b.position);
    });

    for (size_t begin = 0; begin < order.size();) {
        size_t end = begin + 1;
        while (end < order.size() && samePosition(order[begin].position, order[end].position))
            ++end;
        for (size_t i = begin; i < end; ++i) {
            const Vec3 own = unit[order[i].corner / 3];
            Vec3 sum{0.0f, 0.0f, 0.0f};
            for (size_t j = begin; j < end; ++j) {
                const size_t other = order[j].corner / 3;
                if (dot(own, unit[other]) >= kCreaseCosine)
                    sum = sum + weighted[other];
            }
            corners[order[i].corner].normal = unitOrZAxis(sum);
        }
        begin = end;
    }
}

// A merged vertex: position, texture coordinate, normal.
struct VertexKey {
    float values[8];
    bool operator==(const VertexKey& other) const {
        return std::memcmp(values, other.values, sizeof(values)) == 0;
    }
};

struct VertexKeyHash {
    size_t operator()(const VertexKey& key) const {
        uint32_t bits[8];
        std::memcpy(bits, key.values, sizeof(bits));
        uint64_t hash = 1469598103934665603ull;
        for (uint32_t b : bits)
            hash = (hash ^ b) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};

VertexKey keyOf(const Corner& c) {
    // Adding zero turns -0 into +0, so that the two compare equal bytewise.
    return {{c.position.x + 0.0f, c.position.y + 0.0f, c.position.z + 0.0f, c.u + 0.0f, c.v + 0.0f,
             c.normal.x + 0.0f, c.normal.y + 0.0f, c.normal.z + 0.0f}};
}

Vec3 perpendicularTo(Vec3 n) {
    const Vec3 axis = std::fabs(n.x) < 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
    return unitOrZAxis(axis - n * dot(n, axis));
}

} // namespace

bool LoadObjModel(const char* file, unsigned int& vertexCount, unsigned int& indexCount,
                  unsigned int*& indices, float*& positions, float*& normals, float*& tangents,
                  float*& binormals, float*& texCoords) {
    if (file == nullptr)
        return false;
    try {
        std::vector<Corner> corners;
        if (!readTriangleCorners(file, corners) || corners.empty())
            return false;
        deriveTexCoords(corners);
        generateNormals(corners);

        // Merge corners into vertices.
        std::vector<VertexKey> vertices;
        std::unordered_map<VertexKey, uint32_t, VertexKeyHash> vertexIndex;
        vertexIndex.reserve(corners.size());
        std::unique_ptr<unsigned int[]> outIndices(new unsigned int[corners.size()]);
        for (size_t i = 0; i < corners.size(); ++i) {
            const VertexKey key = keyOf(corners[i]);
            auto inserted = vertexIndex.emplace(key, static_cast<uint32_t>(vertices.size()));
            if (inserted.second)
                vertices.push_back(key);
            outIndices[i] = inserted.first->second;
        }
        const size_t count = vertices.size();

        // Tangents and binormals follow the texture's u and v directions across each triangle,
        // accumulated per vertex and then made orthonormal to the normal.
        std::vector<Vec3> uDirection(count, Vec3{0.0f, 0.0f, 0.0f});
        std::vector<Vec3> vDirection(count, Vec3{0.0f, 0.0f, 0.0f});
        for (size_t t = 0; t + 2 < corners.size(); t += 3) {
            const VertexKey& a = vertices[outIndices[t]];
            const VertexKey& b = vertices[outIndices[t + 1]];
            const VertexKey& c = vertices[outIndices[t + 2]];
            const Vec3 p0{a.values[0], a.values[1], a.values[2]};
            const Vec3 e1 = Vec3{b.values[0], b.values[1], b.values[2]} - p0;
            const Vec3 e2 = Vec3{c.values[0], c.values[1], c.values[2]} - p0;
            const float du1 = b.values[3] - a.values[3], dv1 = b.values[4] - a.values[4];
            const float du2 = c.values[3] - a.values[3], dv2 = c.values[4] - a.values[4];
            const float det = du1 * dv2 - du2 * dv1;
            if (!(std::fabs(det) > 1e-20f))
                continue;
            const float inverse = 1.0f / det;
            const Vec3 tu = (e1 * dv2 - e2 * dv1) * inverse;
            const Vec3 tv = (e2 * du1 - e1 * du2) * inverse;
            for (size_t k = 0; k < 3; ++k) {
                uDirection[outIndices[t + k]] = uDirection[outIndices[t + k]] + tu;
                vDirection[outIndices[t + k]] = vDirection[outIndices[t + k]] + tv;
            }
        }

        std::unique_ptr<float[]> outPositions(new float[3 * count]);
        std::unique_ptr<float[]> outNormals(new float[3 * count]);
        std::unique_ptr<float[]> outTangents(new float[3 * count]);
        std::unique_ptr<float[]> outBinormals(new float[3 * count]);
        std::unique_ptr<float[]> outTexCoords(new float[2 * count]);
        for (size_t i = 0; i < count; ++i) {
            const float* v = vertices[i].values;
            const Vec3 n = unitOrZAxis({v[5], v[6], v[7]});
            Vec3 tangent = uDirection[i] - n * dot(n, uDirection[i]);
            tangent = dot(tangent, tangent) > 0.0f ? unitOrZAxis(tangent) : perpendicularTo(n);
            Vec3 binormal = cross(n, tangent);
            if (dot(binormal, vDirection[i]) < 0.0f)
                binormal = binormal * -1.0f;
            binormal = unitOrZAxis(binormal);
            const Vec3 out[3] = {n, tangent, binormal};
            float* targets[3] = {outNormals.get(), outTangents.get(), outBinormals.get()};
            for (int k = 0; k < 3; ++k) {
                targets[k][3 * i] = out[k].x;
                targets[k][3 * i + 1] = out[k].y;
                targets[k][3 * i + 2] = out[k].z;
            }
            std::copy(v, v + 3, outPositions.get() + 3 * i);
            std::copy(v + 3, v + 5, outTexCoords.get() + 2 * i);
        }

        vertexCount = static_cast<unsigned int>(count);
        indexCount = static_cast<unsigned int>(corners.size());
        indices = outIndices.release();
        positions = outPositions.release();
        normals = outNormals.release();
        tangents = outTangents.release();
        binormals = outBinormals.release();
        texCoords = outTexCoords.release();
        return true;
    } catch (...) {
        // A file the reader chokes on (or one too large to hold) is a file that cannot be read.
        return false;
    }
}

bool LoadObjModelUnitized(const char* file, unsigned int& vertexCount, unsigned int& indexCount,
                          unsigned int*& indices, float*& positions, float*& normals,
                          float*& tangents, float*& binormals, float*& texCoords) {
    if (!LoadObjModel(file, vertexCount, indexCount, indices, positions, normals, tangents,
                      binormals, texCoords))
        return false;

    float minimum[3] = {1e8f, 1e8f, 1e8f};
    float maximum[3] = {-1e8f, -1e8f, -1e8f};
    for (unsigned int i = 0; i < vertexCount; ++i)
        for (int a = 0; a < 3; ++a) {
            minimum[a] = std::min(minimum[a], positions[3 * i + a]);
            maximum[a] = std::max(maximum[a], positions[3 * i + a]);
        }
    float half[3], centre[3];
    for (int a = 0; a < 3; ++a) {
        half[a] = (maximum[a] - minimum[a]) * 0.5f;
        centre[a] = minimum[a] + half[a];
    }
    const float r = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
    // All positions in one point: centring alone puts them at the origin; scaling would divide
    // by zero.
    const float factor = r > 0.0f ? 2.0f / r : 1.0f;
    for (unsigned int i = 0; i < vertexCount; ++i)
        for (int a = 0; a < 3; ++a)
            positions[3 * i + a] = (positions[3 * i + a] - centre[a]) * factor;
    return true;
}

ObjModel::~ObjModel() {
    delete[] indices;
    delete[] positions;
    delete[] normals;
    delete[] tangents;
    delete[] binormals;
    delete[] texCoords;
}

bool ObjModel::load(const char* file, bool fitted) {
    ObjModel loaded;
    const auto loader = fitted ? LoadObjModelUnitized : LoadObjModel;
    if (!loader(file, loaded.vertexCount, loaded.indexCount, loaded.indices, loaded.positions,
                loaded.normals, loaded.tangents, loaded.binormals, loaded.texCoords))
        return false;
    std::swap(vertexCount, loaded.vertexCount);
    std::swap(indexCount, loaded.indexCount);
    std::swap(indices, loaded.indices);
    std::swap(positions, loaded.positions);
    std::swap(normals, loaded.normals);
    std::swap(tangents, loaded.tangents);
    std::swap(binormals, loaded.binormals);
    std::swap(texCoords, loaded.texCoords);
    return true;
}
