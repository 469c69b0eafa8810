#include "Geometry.h"

#include <SOIL/SOIL.h>

// The PNG reader compiled in privately: SOIL exports an older reader under the same names.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// A PNG of 8-bit samples, grey or RGB with or without alpha, not interlaced: the images whose
// decoding SOIL's own reader and ours agree on.
bool isPlainPng(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0 ||
        std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return false;
    const unsigned char depth = bytes[24], colourType = bytes[25], interlace = bytes[28];
    return depth == 8 && colourType != 3 && colourType <= 6 && interlace == 0;
}

} // namespace

TextureImage TextureImage::decode(const char* file) {
    TextureImage image;
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (!isPlainPng(bytes))
        return image;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 0);
    if (!pixels)
        return image;
    if (isPowerOfTwo(width) && isPowerOfTwo(height)) {
        image.width = width;
        image.height = height;
        image.channels = channels;
        // Level 0, bottom row first.
        const size_t row = size_t(width) * channels;
        std::vector<unsigned char> base(row * height);
        for (int y = 0; y < height; y++)
            std::memcpy(&base[row * y], pixels + row * (height - 1 - y), row);
        image.levels.push_back(std::move(base));

        // Each texel of level k is the mean of its 2^k x 2^k block of level 0 (the block ends
        // at the image's edge), rounded to nearest: the sums of the blocks are built up level
        // by level from those of the level before, so that every image texel is read once.
        std::vector<uint32_t> sums, next;
        int w = width, h = height;
        for (int level = 1; (1 << level) <= width || (1 << level) <= height; level++) {
            const int mipW = std::max(1, w / 2), mipH = std::max(1, h / 2);
            const int rows = h > 1 ? 2 : 1, columns = w > 1 ? 2 : 1;
            // Both sides are powers of two, and so is every block's area.
            int shift = 0;
            while ((1 << shift) < std::min(1 << level, width) * std::min(1 << level, height))
                shift++;
            next.assign(size_t(mipW) * mipH * channels, 0);
            std::vector<unsigned char> texels(next.size());
            const auto add = [&](const auto* previous) {
                for (int y = 0; y < mipH; y++)
                    for (int r = 0; r < rows; r++) {
                        const auto* in = previous + size_t(y * rows + r) * w * channels;
                        uint32_t* out = &next[size_t(y) * mipW * channels];
                        for (int x = 0; x < mipW; x++, out += channels)
                            for (int k = 0; k < columns; k++, in += channels)
                                for (int c = 0; c < channels; c++)
                                    out[c] += in[c];
                    }
            };
            if (level == 1)
                add(image.levels[0].data());
            else
                add(sums.data());
            const uint32_t half = (1u << shift) >> 1;
            for (size_t i = 0; i < next.size(); i++)
                texels[i] = static_cast<unsigned char>((next[i] + half) >> shift);
            image.levels.push_back(std::move(texels));
            std::swap(sums, next);
            w = mipW;
            h = mipH;
        }
    }
    stbi_image_free(pixels);
    return image;
}

GLuint createTexture(const char* file, const TextureImage& decoded) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (decoded.empty() || decoded.width > maxSize || decoded.height > maxSize)
        return SOIL_load_OGL_texture(file, SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID,
                                     SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y);
    static const GLenum formats[5] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    const GLenum format = formats[decoded.channels];
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of three or one byte are not padded to four.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = decoded.width, h = decoded.height;
    for (size_t level = 0; level < decoded.levels.size(); level++) {
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE,
                     decoded.levels[level].data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    return texture;
}

Geometry::GeometryAttribute::GeometryAttribute() : components(ThreeComponents) {
    glGenBuffers(1, &buffer);
}

Geometry::GeometryAttribute::~GeometryAttribute() { glDeleteBuffers(1, &buffer); }

void Geometry::PosAttribute::activate() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexPointer(components, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void Geometry::PosAttribute::deactivate() { glDisableClientState(GL_VERTEX_ARRAY); }

void Geometry::NormalAttribute::activate() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_NORMAL_ARRAY);
}

void Geometry::NormalAttribute::deactivate() { glDisableClientState(GL_NORMAL_ARRAY); }

void Geometry::TexCoordAttribute::activate() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glTexCoordPointer(components, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void Geometry::TexCoordAttribute::deactivate() { glDisableClientState(GL_TEXTURE_COORD_ARRAY); }

void Geometry::ColorAttribute::activate() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glColorPointer(components, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_COLOR_ARRAY);
}

void Geometry::ColorAttribute::deactivate() { glDisableClientState(GL_COLOR_ARRAY); }

Geometry::Geometry(GLuint numVertices, GLuint numIndices) : Geometry(numVertices, numIndices, 0u) {}

Geometry::Geometry(GLuint numVertices, GLuint numIndices, GLuint texture)
    : texture(texture), numVertices(numVertices), numIndices(numIndices) {
    init();
}

Geometry::Geometry(GLuint numVertices, GLuint numIndices, const char* textureFile)
    : Geometry(numVertices, numIndices, textureFile, TextureImage::decode(textureFile)) {}

Geometry::Geometry(GLuint numVertices, GLuint numIndices, const char* textureFile,
                   const TextureImage& decoded)
    : Geometry(numVertices, numIndices, 0u) {
    // Leaves the new texture bound to GL_TEXTURE_2D: the model set-up sets its wrapping and
    // filtering right after.
    texture = createTexture(textureFile, decoded);
}

Geometry::~Geometry() {
    for (unsigned char i = 0; i < numAttributes; i++)
        delete attributes[i];
    if (glIsBuffer(indexBuffer))
        glDeleteBuffers(1, &indexBuffer);
    if (glIsTexture(texture))
        glDeleteTextures(1, &texture);
}

void Geometry::init() {
    indexBuffer = 0;
    numAttributes = 0;
    posIndex = colorIndex = normalIndex = texCoordsIndex = noAttribute;
    for (GeometryAttribute*& attribute : attributes)
        attribute = nullptr;
    translation[0] = translation[1] = translation[2] = 0;
    rotationAngle = 0;
    rotationAxis[0] = 0;
    rotationAxis[1] = 1;
    rotationAxis[2] = 0;
    scale[0] = scale[1] = scale[2] = 1;
}

void Geometry::setIndices(GLenum mode, const GLuint* indices, GLenum usage) {
    primitiveMode = mode;
    if (!glIsBuffer(indexBuffer)) {
        glGenBuffers(1, &indexBuffer);
        indexBufferPtr = &indexBuffer;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(numIndices) * sizeof(GLuint), indices, usage);
}

template <typename T>
void Geometry::upload(unsigned char& index, GLuint*& bufferPtr, AttributeComponents components,
                      const float* data, GLenum usage) {
    // While the index is noAttribute it reads the slot that is never filled: no attribute yet.
    if (!attributes[index]) {
        index = numAttributes;
        attributes[numAttributes++] = new T();
        bufferPtr = &attributes[index]->buffer;
    }
    GeometryAttribute* attribute = attributes[index];
    attribute->components = components;
    glBindBuffer(GL_ARRAY_BUFFER, attribute->buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(numVertices) * components * sizeof(float), data,
                 usage);
}

void Geometry::setPositions(AttributeComponents components, const float* data, GLenum usage) {
    upload<PosAttribute>(posIndex, posBufferPtr, components, data, usage);
}

void Geometry::setTexCoords(AttributeComponents components, const float* data, GLenum usage) {
    upload<TexCoordAttribute>(texCoordsIndex, texCoordsBufferPtr, components, data, usage);
}

void Geometry::setColors(AttributeComponents components, const float* data, GLenum usage) {
    upload<ColorAttribute>(colorIndex, colorBufferPtr, components, data, usage);
}

void Geometry::setNormals(const float* data, GLenum usage) {
    upload<NormalAttribute>(normalIndex, normalBufferPtr, ThreeComponents, data, usage);
}

void Geometry::setPosBuffer(GLuint buffer) { attributes[posIndex]->buffer = buffer; }

GLuint Geometry::getPosBuffer() { return attributes[posIndex]->buffer; }

void Geometry::setTexCoordsBuffer(GLuint buffer) { attributes[texCoordsIndex]->buffer = buffer; }

GLuint Geometry::getTexCoordsBuffer() { return attributes[texCoordsIndex]->buffer; }

void Geometry::setTransform(float x, float y, float z, float angle, float scale) {
    translation[0] = x;
    translation[1] = y;
    translation[2] = z;
    rotationAngle = angle;
    setScale(scale, scale, scale);
}

void Geometry::setRotationAxis(float x, float y, float z) {
    rotationAxis[0] = x;
    rotationAxis[1] = y;
    rotationAxis[2] = z;
}

void Geometry::setScale(float x, float y, float z) {
    scale[0] = x;
    scale[1] = y;
    scale[2] = z;
}

void Geometry::setTex(const char* file, unsigned int soilFlags) {
    texture = SOIL_load_OGL_texture(file, SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID, soilFlags);
}

// Pushes the model transform on top of the camera's view (scale, then rotate, then
// translate the vertices) and enables the attributes in the order they were created.
void Geometry::beginDraw() {
    glPushMatrix();
    glTranslatef(translation[0], translation[1], translation[2]);
    glRotatef(rotationAngle, rotationAxis[0], rotationAxis[1], rotationAxis[2]);
    glScalef(scale[0], scale[1], scale[2]);
    for (unsigned char i = 0; i < numAttributes; i++)
        attributes[i]->activate();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

void Geometry::endDraw() {
    for (unsigned char i = 0; i < numAttributes; i++)
        attributes[i]->deactivate();
    glPopMatrix();
}

void Geometry::draw() {
    beginDraw();
    glDrawRangeElements(primitiveMode, 0, numIndices, numIndices, GL_UNSIGNED_INT, nullptr);
    endDraw();
}

void Geometry::draw(GLuint first, GLuint count, GLsizei instances) {
    beginDraw();
    glDrawElementsInstanced(primitiveMode, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(uintptr_t(first) * sizeof(GLuint)),
                            instances);
    endDraw();
}
