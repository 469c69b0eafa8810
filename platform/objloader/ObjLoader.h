// Wavefront OBJ loading into flat, indexed vertex arrays.
#pragma once

// Reads an OBJ file into one indexed triangle list. Faces become triangle fans around their
// first corner; every distinct position/texture-coordinate/normal combination becomes one
// vertex. Normals missing from the file are smoothed over neighbouring faces (area-weighted, with
// a 60 degree crease); texture coordinates missing from the file are projected from the
// positions onto the xz plane. Normals, tangents and binormals are unit length, (0, 0, 1) where
// a vector vanishes.
//
// On success the six arrays are allocated with new[] and belong to the caller: indices
// (indexCount values), positions, normals, tangents, binormals (3 floats per vertex) and
// texCoords (2 floats per vertex). Returns false, leaving every output untouched, when the file
// cannot be read, holds no triangles, has a vertex, texture-coordinate or normal record that is
// not made of numbers, or refers to one it does not have.
bool LoadObjModel(const char* file, unsigned int& vertexCount, unsigned int& indexCount,
                  unsigned int*& indices, float*& positions, float*& normals, float*& tangents,
                  float*& binormals, float*& texCoords);

// LoadObjModel, then fits the positions around the origin: the bounding box is centred on it and
// scaled so that its half-diagonal is 2. A model whose positions all coincide is moved to the
// origin unscaled.
bool LoadObjModelUnitized(const char* file, unsigned int& vertexCount, unsigned int& indexCount,
                          unsigned int*& indices, float*& positions, float*& normals,
                          float*& tangents, float*& binormals, float*& texCoords);

// One model's arrays from the loader, freed with the object.
struct ObjModel {
    unsigned int vertexCount = 0, indexCount = 0;
    unsigned int* indices = nullptr;
    float *positions = nullptr, *normals = nullptr, *tangents = nullptr, *binormals = nullptr,
          *texCoords = nullptr;

    ObjModel() = default;
    ObjModel(const ObjModel&) = delete;
    ObjModel& operator=(const ObjModel&) = delete;
    ~ObjModel();

    // LoadObjModel, or LoadObjModelUnitized when fitted, into this object's arrays (replacing
    // what it held); false, with the arrays unchanged, as they return false.
    bool load(const char* file, bool fitted);
};
