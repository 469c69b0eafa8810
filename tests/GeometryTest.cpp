#include "Geometry.h"

#include "GlTestEnvironment.h"

#include <GL/freeglut.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

class GeometryTest : public gltest::GlTest {};
using gltest::readPixel;

using gltest::bufferContents;

GLint bufferSize(GLuint buffer) {
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    return size;
}

bool lit(int x, int y) { return readPixel(x, y).r > 128; }

// Two quads side by side in normalised device coordinates: the left one (indices 0..5) covers
// x in [-1, 0), the right one (indices 6..11) x in [0, 1).
struct TwoQuads {
    const float positions[16] = {-1, -1, 0, -1, 0, 1, -1, 1, 0, -1, 1, -1, 1, 1, 0, 1};
    const GLuint indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
};

TEST_F(GeometryTest, UploadsEveryAttributeAndTheIndices) {
    const float positions[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const float texCoords[] = {0, 0, 1, 0, 1, 1};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const GLuint indices[] = {0, 1, 2};
    Geometry mesh(3, 3);
    mesh.setPositions(ThreeComponents, positions, GL_STATIC_DRAW);
    mesh.setTexCoords(TwoComponents, texCoords, GL_STATIC_DRAW);
    mesh.setNormals(normals, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, indices, GL_STATIC_DRAW);

    EXPECT_EQ(mesh.numAttributes, 3);
    EXPECT_EQ(mesh.posIndex, 0);
    EXPECT_EQ(mesh.texCoordsIndex, 1);
    EXPECT_EQ(mesh.normalIndex, 2);
    EXPECT_EQ(mesh.colorIndex, 4);
    EXPECT_EQ(mesh.attributes[3], nullptr);
    EXPECT_EQ(mesh.attributes[4], nullptr);
    EXPECT_EQ(mesh.primitiveMode, GLenum(GL_TRIANGLES));
    EXPECT_EQ(mesh.indexBufferPtr, &mesh.indexBuffer);
    EXPECT_EQ(mesh.posBufferPtr, &mesh.attributes[0]->buffer);
    EXPECT_EQ(mesh.texCoordsBufferPtr, &mesh.attributes[1]->buffer);
    EXPECT_EQ(mesh.normalBufferPtr, &mesh.attributes[2]->buffer);

    EXPECT_EQ(bufferContents<float>(*mesh.posBufferPtr, 9, GL_ARRAY_BUFFER),
              std::vector<float>(positions, positions + 9));
    EXPECT_EQ(bufferContents<float>(*mesh.texCoordsBufferPtr, 6, GL_ARRAY_BUFFER),
              std::vector<float>(texCoords, texCoords + 6));
    EXPECT_EQ(bufferContents<float>(*mesh.normalBufferPtr, 9, GL_ARRAY_BUFFER),
              std::vector<float>(normals, normals + 9));
    EXPECT_EQ(bufferContents<GLuint>(mesh.indexBuffer, 3, GL_ELEMENT_ARRAY_BUFFER),
              std::vector<GLuint>(indices, indices + 3));

    // A second upload of the same kind keeps its slot and resizes the same buffer.
    const GLuint buffer = *mesh.posBufferPtr;
    const float wide[12] = {};
    mesh.setPositions(FourComponents, wide, GL_STATIC_DRAW);
    EXPECT_EQ(mesh.numAttributes, 3);
    EXPECT_EQ(mesh.posIndex, 0);
    EXPECT_EQ(*mesh.posBufferPtr, buffer);
    EXPECT_EQ(bufferSize(buffer), 3 * 4 * 4);
}

TEST_F(GeometryTest, AttributesActivateInOrderOfFirstUpload) {
    TwoQuads quads;
    const float texCoords[16] = {};
    Geometry mesh(8, 12);
    mesh.setTexCoords(TwoComponents, texCoords, GL_STATIC_DRAW);
    mesh.setPositions(TwoComponents, quads.positions, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, quads.indices, GL_STATIC_DRAW);
    EXPECT_NE(dynamic_cast<Geometry::TexCoordAttribute*>(mesh.attributes[0]), nullptr);
    EXPECT_NE(dynamic_cast<Geometry::PosAttribute*>(mesh.attributes[1]), nullptr);

    glColor3f(1, 0, 0);
    mesh.draw();
    EXPECT_TRUE(lit(10, 70));
    EXPECT_TRUE(lit(245, 70));
    // Drawing leaves the client arrays off.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(GeometryTest, SubRangeDrawsOnlyItsIndices) {
    TwoQuads quads;
    Geometry mesh(8, 12);
    mesh.setPositions(TwoComponents, quads.positions, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, quads.indices, GL_STATIC_DRAW);
    glColor3f(1, 0, 0);

    mesh.draw(6, 6);
    EXPECT_FALSE(lit(10, 70));
    EXPECT_TRUE(lit(245, 70));

    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw(0, 6);
    EXPECT_TRUE(lit(10, 70));
    EXPECT_FALSE(lit(245, 70));

    // An empty range draws nothing and still balances the matrix stack.
    glClear(GL_COLOR_BUFFER_BIT);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    mesh.draw(0, 0);
    GLint after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, depth);
    EXPECT_FALSE(lit(10, 70));
    EXPECT_FALSE(lit(245, 70));
}

TEST_F(GeometryTest, DrawsFromTheBufferSwappedInBehindThePositionSlot) {
    TwoQuads quads;
    Geometry mesh(8, 12);
    mesh.setPositions(TwoComponents, quads.positions, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, quads.indices, GL_STATIC_DRAW);

    // The same left quad moved to the right half.
    float moved[16];
    for (int i = 0; i < 16; i++)
        moved[i] = quads.positions[i] + (i % 2 == 0 ? 1.0f : 0.0f);
    GLuint other = 0;
    glGenBuffers(1, &other);
    glBindBuffer(GL_ARRAY_BUFFER, other);
    glBufferData(GL_ARRAY_BUFFER, sizeof(moved), moved, GL_STATIC_DRAW);

    GLuint original = *mesh.posBufferPtr;
    std::swap(*mesh.posBufferPtr, other);
    EXPECT_EQ(mesh.getPosBuffer(), *mesh.posBufferPtr);
    glColor3f(1, 0, 0);
    mesh.draw(0, 6);
    EXPECT_FALSE(lit(10, 70));
    EXPECT_TRUE(lit(245, 70));

    mesh.setPosBuffer(original);
    EXPECT_EQ(*mesh.posBufferPtr, original);
    glDeleteBuffers(1, &other);
}

TEST_F(GeometryTest, TransformScalesThenRotatesThenTranslates) {
    // A thin bar along +x from the origin to x = 1.
    const float positions[] = {0, -0.05f, 1, -0.05f, 1, 0.05f, 0, 0.05f};
    const GLuint indices[] = {0, 1, 2, 0, 2, 3};
    Geometry mesh(4, 6);
    mesh.setPositions(TwoComponents, positions, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, indices, GL_STATIC_DRAW);
    mesh.setRotationAxis(0, 0, 1);
    mesh.setTransform(-0.5f, 0, 0, 90, 0.5f);
    EXPECT_EQ(mesh.scale[0], 0.5f);
    EXPECT_EQ(mesh.scale[1], 0.5f);
    EXPECT_EQ(mesh.scale[2], 0.5f);
    EXPECT_EQ(mesh.rotationAxis[2], 1.0f);

    glColor3f(1, 0, 0);
    mesh.draw();
    // Halved, turned upright and moved left: from (-0.5, 0) up to (-0.5, 0.5).
    auto px = [](float x) { return int((x + 1) * 0.5f * gltest::kWidth); };
    auto py = [](float y) { return int((y + 1) * 0.5f * gltest::kHeight); };
    EXPECT_TRUE(lit(px(-0.5f), py(0.4f)));
    EXPECT_FALSE(lit(px(-0.5f), py(0.6f)));
    EXPECT_FALSE(lit(px(0.25f), py(0.0f)));

    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 0.0f) << "draw must pop its transform";
}

TEST_F(GeometryTest, TextureFileIsLoadedAndLeftBound) {
    const std::string dir = std::filesystem::temp_directory_path() / "geometry_test";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/red.png";
    const unsigned char red[4 * 4 * 3] = {
        255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,
        255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 4, 3, red, 12));

    Geometry textured(3, 3, file.c_str());
    EXPECT_NE(textured.texture, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), textured.texture);

    Geometry missing(3, 3, (dir + "/missing.png").c_str());
    EXPECT_EQ(missing.texture, 0u);
    Geometry shared(3, 3, textured.texture);
    EXPECT_EQ(shared.texture, textured.texture);
    shared.texture = 0; // the first mesh owns the name
}

} // namespace
