/*
 * Builds small meshes and textures on a real GL context and checks them by reading back buffers,
 * pixels, matrices and texture levels. The mesh tests upload attribute arrays and indices, draw in
 * plain red and probe one pixel in each half of the picture, so a wrong slot, index range or
 * transform shows as a lit or dark pixel. The texture tests write PNG files to a temporary folder
 * and load them again, by way of SOIL and by way of a separately decoded image. Both textures are
 * then read back level by level and compared with each other and with a mean computed on the CPU.
 */
#include "Geometry.h"

#include "GlTestEnvironment.h"
#include "TempFolder.h"

#include <GL/freeglut.h>
#include <SOIL/SOIL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class GeometryTest : public gltest::GlTest {};
using gltest::readPixel;

using gltest::bufferContents;

// Size in bytes, not elements. The buffer stays bound to GL_ARRAY_BUFFER afterwards.
GLint bufferSize(GLuint buffer) {
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    return size;
}

// Looks at the red channel alone, so a test has to draw with red at full strength for a covered
// pixel to count.
bool lit(int x, int y) { return readPixel(x, y).r > 128; }

// Two quads side by side in normalised device coordinates: the left one (indices 0..5) covers
// x in [-1, 0), the right one (indices 6..11) x in [0, 1).
struct TwoQuads {
    // Eight x, y pairs. The edge at x = 0 is stored twice, as vertices 1 and 2 and again as 4 and
    // 7, so the quads share no vertex.
    const float positions[16] = {-1, -1, 0, -1, 0, 1, -1, 1, 0, -1, 1, -1, 1, 1, 0, 1};
    // Two triangles per quad: the first six indices use vertices 0 to 3, the last six vertices 4
    // to 7.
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

    // Slots are handed out in the order of the calls above: positions 0, texture coordinates 1,
    // normals 2.
    EXPECT_EQ(mesh.numAttributes, 3);
    EXPECT_EQ(mesh.posIndex, 0);
    EXPECT_EQ(mesh.texCoordsIndex, 1);
    EXPECT_EQ(mesh.normalIndex, 2);
    // No colours were uploaded, so their index must lead to a slot that holds null, as checked
    // below.
    EXPECT_EQ(mesh.colorIndex, 4);
    EXPECT_EQ(mesh.attributes[3], nullptr);
    EXPECT_EQ(mesh.attributes[4], nullptr);
    EXPECT_EQ(mesh.primitiveMode, GLenum(GL_TRIANGLES));
    EXPECT_EQ(mesh.indexBufferPtr, &mesh.indexBuffer);
    // The pointers refer to the buffer member inside the attribute itself, not to a copy, so a
    // name written through them changes what the mesh draws from. The swapped buffer test below
    // relies on this.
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
    // Three vertices again, now with four floats each.
    const float wide[12] = {};
    mesh.setPositions(FourComponents, wide, GL_STATIC_DRAW);
    EXPECT_EQ(mesh.numAttributes, 3);
    EXPECT_EQ(mesh.posIndex, 0);
    EXPECT_EQ(*mesh.posBufferPtr, buffer);
    // 3 vertices of 4 floats of 4 bytes make 48 bytes, where the first upload took 3 * 3 * 4 = 36.
    EXPECT_EQ(bufferSize(buffer), 3 * 4 * 4);
}

// Texture coordinates go first here, so positions land in slot 1. Drawing must still find them,
// which code that took slot 0 for the positions would not.
TEST_F(GeometryTest, AttributesActivateInOrderOfFirstUpload) {
    TwoQuads quads;
    const float texCoords[16] = {};
    Geometry mesh(8, 12);
    mesh.setTexCoords(TwoComponents, texCoords, GL_STATIC_DRAW);
    mesh.setPositions(TwoComponents, quads.positions, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, quads.indices, GL_STATIC_DRAW);
    // The cast gives null for any other attribute type, so this checks the kind in each slot as
    // well as its presence.
    EXPECT_NE(dynamic_cast<Geometry::TexCoordAttribute*>(mesh.attributes[0]), nullptr);
    EXPECT_NE(dynamic_cast<Geometry::PosAttribute*>(mesh.attributes[1]), nullptr);

    // The mesh has no colour array, so the current GL colour paints it.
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

    // The arguments are the first index and the number of indices: (6, 6) is the right quad, (0,
    // 6) the left one.
    mesh.draw(6, 6);
    EXPECT_FALSE(lit(10, 70));
    EXPECT_TRUE(lit(245, 70));

    // Without this clear the right quad of the first draw would still be lit in the check below.
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.draw(0, 6);
    EXPECT_TRUE(lit(10, 70));
    EXPECT_FALSE(lit(245, 70));

    // An empty range draws nothing and still balances the matrix stack.
    glClear(GL_COLOR_BUFFER_BIT);
    // The depth is compared before and after, because a draw that returned early between push and
    // pop would leave the stack one deeper.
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
    // Even entries are x and odd ones y, so only x shifts: -1 becomes 0 and 0 becomes 1.
    for (int i = 0; i < 16; i++)
        moved[i] = quads.positions[i] + (i % 2 == 0 ? 1.0f : 0.0f);
    GLuint other = 0;
    glGenBuffers(1, &other);
    glBindBuffer(GL_ARRAY_BUFFER, other);
    glBufferData(GL_ARRAY_BUFFER, sizeof(moved), moved, GL_STATIC_DRAW);

    GLuint original = *mesh.posBufferPtr;
    // The mesh now holds the name of the moved positions while its indices are unchanged, so
    // indices 0 to 5 must land in the right half.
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

// The order matters. The bar's tip (1, 0) is halved to (0.5, 0), turned by 90 degrees to (0, 0.5)
// and moved to (-0.5, 0.5). Moving before turning would put the bar on x = 0 instead, below the
// centre.
TEST_F(GeometryTest, TransformScalesThenRotatesThenTranslates) {
    // A thin bar along +x from the origin to x = 1.
    const float positions[] = {0, -0.05f, 1, -0.05f, 1, 0.05f, 0, 0.05f};
    const GLuint indices[] = {0, 1, 2, 0, 2, 3};
    Geometry mesh(4, 6);
    mesh.setPositions(TwoComponents, positions, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, indices, GL_STATIC_DRAW);
    mesh.setRotationAxis(0, 0, 1);
    mesh.setTransform(-0.5f, 0, 0, 90, 0.5f);
    // The one scale factor given to setTransform fills all three axes.
    EXPECT_EQ(mesh.scale[0], 0.5f);
    EXPECT_EQ(mesh.scale[1], 0.5f);
    EXPECT_EQ(mesh.scale[2], 0.5f);
    EXPECT_EQ(mesh.rotationAxis[2], 1.0f);

    glColor3f(1, 0, 0);
    mesh.draw();
    // Halved, turned upright and moved left: from (-0.5, 0) up to (-0.5, 0.5).
    auto px = [](float x) { return int((x + 1) * 0.5f * gltest::kWidth); };
    // Maps -1..1 in normalised device coordinates to 0..kHeight in pixels, as px does for the
    // width.
    auto py = [](float y) { return int((y + 1) * 0.5f * gltest::kHeight); };
    // The bar ends at y = 0.5, so 0.4 is on it and 0.6 just beyond. The point (0.25, 0) would be
    // lit if the bar were only moved, as it would then reach from x = -0.5 to 0.5.
    EXPECT_TRUE(lit(px(-0.5f), py(0.4f)));
    EXPECT_FALSE(lit(px(-0.5f), py(0.6f)));
    EXPECT_FALSE(lit(px(0.25f), py(0.0f)));

    // GL matrices are stored column by column, so element 12 is the x translation. It would read
    // -0.5 if the mesh's transform were still on the stack.
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 0.0f) << "draw must pop its transform";
}

TEST_F(GeometryTest, TextureFileIsLoadedAndLeftBound) {
    const testsupport::TempFolder folder("geometry_test");
    const std::string& dir = folder.path();
    const std::string file = dir + "/red.png";
    const unsigned char red[4 * 4 * 3] = {
        255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0,
        255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    // The last argument is the row stride: 4 pixels of 3 bytes.
    ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 4, 3, red, 12));

    Geometry textured(3, 3, file.c_str());
    EXPECT_NE(textured.texture, 0u);
    // The binding is queried before another mesh is made, since loading a further texture could
    // change it.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), textured.texture);

    Geometry missing(3, 3, (dir + "/missing.png").c_str());
    EXPECT_EQ(missing.texture, 0u);
    // This constructor takes an existing texture name and keeps it as it is.
    Geometry shared(3, 3, textured.texture);
    EXPECT_EQ(shared.texture, textured.texture);
    shared.texture = 0; // the first mesh owns the name
}

// A texture's levels as the GL holds them, each read back in its own format, and its filtering
// and wrapping.
struct TextureContents {
    // Level 0 first, each level's rows packed without padding.
    std::vector<std::vector<unsigned char>> levels;
    GLint format, minFilter, magFilter, wrapS, wrapT;
};

// Leaves the texture bound to GL_TEXTURE_2D, so any check of what an upload left bound has to come
// before this call.
TextureContents contentsOf(GLuint texture) {
    TextureContents t{};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &t.format);
    // Chosen from the internal format the GL reports. Whatever is not one of the three named
    // formats is read as RGBA with four channels.
    const GLenum format = t.format == GL_LUMINANCE         ? GL_LUMINANCE
                          : t.format == GL_LUMINANCE_ALPHA ? GL_LUMINANCE_ALPHA
                          : t.format == GL_RGB             ? GL_RGB
                                                           : GL_RGBA;
    const int channels = format == GL_LUMINANCE         ? 1
                         : format == GL_LUMINANCE_ALPHA ? 2
                         : format == GL_RGB             ? 3
                                                        : 4;
    // Rows must be written without padding to fit the vector below. At the default alignment of 4,
    // a row of two RGB texels would take 8 bytes instead of 6 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (GLint level = 0;; level++) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        // A level that was never defined reports width 0, which ends the loop. A full 16x8 chain
        // gives widths 16, 8, 4, 2, 1 and stops at level 5.
        if (width == 0)
            break;
        std::vector<unsigned char> texels(size_t(width) * height * channels);
        glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, texels.data());
        t.levels.push_back(texels);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &t.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &t.magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &t.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t.wrapT);
    return t;
}

// Level `level` of an image given top row first: bottom row first, each texel the rounded mean
// of its block of 2^level x 2^level texels, cut at the image's edges.
std::vector<unsigned char> boxMean(const std::vector<unsigned char>& topDown, int width, int height,
                                   int channels, int level) {
    // For a 16x8 image, level 3 has blocks of 8x8 and a result of 2x1. At level 4 the block side
    // is 16 but the image is only 8 high, so bh is cut to 8 and the result is a single texel.
    const int block = 1 << level;
    const int w = std::max(1, width / block), h = std::max(1, height / block);
    const int bw = std::min(block, width), bh = std::min(block, height);
    std::vector<unsigned char> mean;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < channels; c++) {
                // Starting at half the divisor makes the integer division below round to nearest:
                // four texels summing to 6 give (6 + 2) / 4 = 2, where plain division would give
                // 1.
                int sum = bw * bh / 2;
                for (int v = 0; v < bh; v++)
                    for (int u = 0; u < bw; u++) {
                        // Row 0 of the result comes from the bottom of the image: with y and v
                        // both 0 this is the last row, height - 1.
                        const int row = height - 1 - (y * block + v);
                        sum += topDown[(size_t(row) * width + x * block + u) * channels + c];
                    }
                mean.push_back(static_cast<unsigned char>(sum / (bw * bh)));
            }
    return mean;
}

// An image decoded away from the GL becomes the same texture as SOIL makes of the file:
// mipmapped, flipped, filtered and wrapped alike. Sizes and channel counts SOIL handles its own
// way (sides that are no power of two, which it scales to powers of two) are left to SOIL.
// Rows of one- and three-byte pixels come out whole at every level, and the caller's unpack
// alignment is left alone.
TEST_F(GeometryTest, DecodedImageUploadsAsSoilLoadsTheFile) {
    struct Case {
        int width, height, channels;
        bool decoded;
    };
    // The flag says whether decode is expected to take the image. Besides the two sizes that are
    // no power of two, the cases cover each channel count, wide and tall images, a single texel
    // and a single row, where one side reaches 1 long before the other.
    const Case cases[] = {
        {16, 8, 3, true}, {4, 32, 4, true}, {8, 8, 1, true},  {2, 4, 2, true},
        {1, 1, 3, true},  {64, 1, 4, true}, {6, 5, 3, false}, {5, 3, 1, false},
    };
    const testsupport::TempFolder folder("geometry_test");
    const std::string& dir = folder.path();
    // A fixed seed, so that a failing case comes out with the same pixels on the next run.
    srand(7);
    // Neither the default nor the tight alignment, so that a restore to either shows; the
    // default again after, however the test ends.
    struct UnusualAlignment {
        UnusualAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, 8); }
        ~UnusualAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, 4); }
    } unusualAlignment;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels);
        std::vector<unsigned char> pixels(size_t(c.width) * c.height * c.channels);
        for (unsigned char& p : pixels)
            p = static_cast<unsigned char>(rand());
        // Every case overwrites the same file, so both textures have to be made from it before the
        // next turn of the loop.
        const std::string file = dir + "/decoded.png";
        ASSERT_TRUE(stbi_write_png(file.c_str(), c.width, c.height, c.channels, pixels.data(),
                                   c.width * c.channels));

        const GLuint soil = loadSoilTexture(file.c_str(), SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y);
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 8);
        const TextureImage decoded = TextureImage::decode(file.c_str());
        EXPECT_EQ(!decoded.empty(), c.decoded);
        // For the cases not decoded the image passed in is empty, and the texture must then still
        // come from the file and match SOIL's.
        const GLuint ours = createTexture(file.c_str(), decoded);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 8);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), ours);
        // Stops here on failure, because contentsOf given 0 would read the default texture
        // instead.
        ASSERT_NE(soil, 0u);
        ASSERT_NE(ours, 0u);

        const TextureContents expected = contentsOf(soil), actual = contentsOf(ours);
        EXPECT_EQ(actual.format, expected.format);
        EXPECT_EQ(actual.minFilter, expected.minFilter);
        EXPECT_EQ(actual.magFilter, expected.magFilter);
        EXPECT_EQ(actual.wrapS, expected.wrapS);
        EXPECT_EQ(actual.wrapT, expected.wrapT);
        // Has to stop on a mismatch, as the loop below uses one index for both lists.
        ASSERT_EQ(actual.levels.size(), expected.levels.size());
        for (size_t level = 0; level < actual.levels.size(); level++) {
            EXPECT_EQ(actual.levels[level], expected.levels[level]) << "level " << level;
            // The mean is taken over the source pixels at their own size, so it only applies where
            // no scaling to powers of two came first.
            if (c.decoded) {
                EXPECT_EQ(actual.levels[level],
                          boxMean(pixels, c.width, c.height, c.channels, int(level)))
                    << "level " << level;
            }
        }
        glDeleteTextures(1, &soil);
        glDeleteTextures(1, &ours);
    }
    // A file that cannot be read is no texture, as with SOIL.
    EXPECT_TRUE(TextureImage::decode((dir + "/missing.png").c_str()).empty());
    // With no decoded image and no file to fall back on, the result is the name 0.
    EXPECT_EQ(createTexture((dir + "/missing.png").c_str(), TextureImage()), 0u);
}

} // namespace
