// Feeds arbitrary bytes, as an OBJ file, to both loader entry points. Besides the sanitizers'
// findings (crash, leak, undefined behaviour), a result that breaks the loader's promises
// aborts: every index inside the vertex list, whole triangles, unit-length normals, tangents and
// binormals.
#include "objloader/ObjLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The loader reads files, so every input goes through one temporary file of this process; the
// .obj extension makes the reader choose its OBJ importer.
const std::string& inputPath() {
    static const std::string path = [] {
        char name[] = "/tmp/objloader-fuzz-XXXXXX.obj";
        const int fd = mkstemps(name, 4);
        if (fd < 0) {
            perror("mkstemps");
            abort();
        }
        close(fd);
        return std::string(name);
    }();
    return path;
}

void removeInput() { unlink(inputPath().c_str()); }

void require(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "Loader result broken: %s\n", what);
        abort();
    }
}

bool unitLength(const float* v) {
    const double length =
        std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    return std::fabs(length - 1.0) < 1e-3;
}

void load(bool fitted) {
    // The loader's own entry points rather than ObjModel::load, which loads into a copy: only
    // they can show an output written on failure. The arrays go straight into the holder.
    ObjModel m;
    const bool loaded = (fitted ? LoadObjModelUnitized : LoadObjModel)(
        inputPath().c_str(), m.vertexCount, m.indexCount, m.indices, m.positions, m.normals,
        m.tangents, m.binormals, m.texCoords);
    if (!loaded) {
        require(m.indices == nullptr && m.positions == nullptr && m.normals == nullptr &&
                    m.tangents == nullptr && m.binormals == nullptr && m.texCoords == nullptr &&
                    m.vertexCount == 0 && m.indexCount == 0,
                "outputs written on failure");
        return;
    }
    require(m.vertexCount > 0 && m.indexCount > 0 && m.indexCount % 3 == 0, "counts");
    for (unsigned int i = 0; i < m.indexCount; ++i)
        require(m.indices[i] < m.vertexCount, "index beyond the vertices");
    for (unsigned int v = 0; v < m.vertexCount; ++v) {
        require(unitLength(m.normals + 3 * v), "normal not unit length");
        require(unitLength(m.tangents + 3 * v), "tangent not unit length");
        require(unitLength(m.binormals + 3 * v), "binormal not unit length");
    }
    // Touch every position and texture coordinate, so that a short array shows up.
    volatile float sum = 0.0f;
    for (unsigned int v = 0; v < 3 * m.vertexCount; ++v)
        sum = sum + m.positions[v];
    for (unsigned int v = 0; v < 2 * m.vertexCount; ++v)
        sum = sum + m.texCoords[v];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    inputPath();
    atexit(removeInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen(inputPath().c_str(), "wb");
    if (file == nullptr) {
        perror("fopen");
        abort();
    }
    if (size > 0 && fwrite(data, 1, size, file) != size) {
        perror("fwrite");
        abort();
    }
    fclose(file);
    load(false);
    load(true);
    return 0;
}
