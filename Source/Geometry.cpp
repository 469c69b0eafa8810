/*
 * Turns vertex arrays and image files into GL buffers and textures, and draws them as indexed
 * meshes. The vertex data setters go through upload, which creates an attribute with its buffer on
 * first use and records its slot. Both draw methods put one draw call between beginDraw, which
 * applies the transform and activates the filled slots, and endDraw, which undoes that. Indices
 * and positions have to be set before the first draw, and a GL context must be current from
 * construction to destruction.
 */
#include "Geometry.h"

#include <SOIL/SOIL.h>

#include <algorithm>
#include <cstdint>

GLuint loadSoilTexture(const char* file, unsigned int soilFlags) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLuint texture =
        SOIL_load_OGL_texture(file, SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID, soilFlags);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return texture;
}

GLuint createTexture(const char* file, const TextureImage& decoded) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // glTexImage2D refuses a side longer than the GL's limit, so such an image goes to SOIL, as
    // does one that holds no decoded levels.
    if (decoded.empty() || decoded.width > maxSize || decoded.height > maxSize)
        return loadSoilTexture(file, SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y);
    // Indexed by bytes per pixel, so 3 gives GL_RGB; entry 0 only fills the gap. The same value
    // serves as internal format and as pixel format.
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
        // Each side halves, rounding down, but stops at 1 while the other goes on: 8x2 is followed
        // by 4x1, 2x1 and 1x1. The decoded levels must have exactly these sizes, as glTexImage2D
        // reads w times h pixels from each.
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

// Deletes the name held now, which after an exchange through setPosBuffer or a buffer pointer is
// the exchanged buffer and not the one generated here.
Geometry::GeometryAttribute::~GeometryAttribute() { glDeleteBuffers(1, &buffer); }

void Geometry::PosAttribute::activate() {
    // The pointer call records the buffer bound at that moment, so the bind must come first; the
    // null pointer then means offset 0 in it. As the name is read at each draw, an exchanged
    // buffer takes effect at the next one.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexPointer(components, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void Geometry::PosAttribute::deactivate() { glDisableClientState(GL_VERTEX_ARRAY); }

void Geometry::NormalAttribute::activate() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Takes no component count: GL normals have three, which is why setNormals offers no choice.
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

// The geometry takes over the texture name, and its destructor deletes it.
Geometry::Geometry(GLuint numVertices, GLuint numIndices, GLuint texture)
    : texture(texture), numVertices(numVertices), numIndices(numIndices) {
    init();
}

// The decoded image is a temporary that lives until the delegated constructor has uploaded it.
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
    // Name 0 is never a buffer or texture to GL, so a geometry without indices or texture skips
    // these deletions.
    if (glIsBuffer(indexBuffer))
        glDeleteBuffers(1, &indexBuffer);
    if (glIsTexture(texture))
        glDeleteTextures(1, &texture);
}

// Only sets members and frees nothing, so it belongs at construction, before any attribute or
// index buffer exists. The starting transform is the identity: no shift, angle 0 about the y axis,
// scale 1.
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
    // True on the first call only; later calls refill the same buffer, so its name stays valid for
    // whoever holds indexBufferPtr.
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
        // Slots are handed out in order of first use. If positions come first, posIndex goes from
        // 4 to 0 and numAttributes to 1; texture coordinates set next get slot 1. Four kinds fill
        // slots 0 to 3 at most, which keeps slot 4 empty.
        index = numAttributes;
        attributes[numAttributes++] = new T();
        bufferPtr = &attributes[index]->buffer;
    }
    GeometryAttribute* attribute = attributes[index];
    attribute->components = components;
    glBindBuffer(GL_ARRAY_BUFFER, attribute->buffer);
    // Replaces the whole storage, so the component count may change between calls. The data must
    // hold numVertices times components floats: 4 vertices of 2 components take 32 bytes.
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

// Needs setPositions to have run, as posIndex names the empty slot until then. The name replaced
// is not deleted, so the caller has to keep it; the new one is deleted with the attribute.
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
    texture = loadSoilTexture(file, soilFlags);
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

// The buffers go too: a vertex array pointer given while a buffer is bound is an offset into
// that buffer, so client arrays drawn later (the panel's) would read from it.
void Geometry::endDraw() {
    for (unsigned char i = 0; i < numAttributes; i++)
        attributes[i]->deactivate();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopMatrix();
}

// With no vertices the end of the range stays 0, because 0 - 1 in unsigned arithmetic would wrap
// to 4294967295.
void Geometry::draw() {
    beginDraw();
    // The range is that of the indices' values: every index names one of the vertices.
    glDrawRangeElements(primitiveMode, 0, numVertices > 0 ? numVertices - 1 : 0, numIndices,
                        GL_UNSIGNED_INT, nullptr);
    endDraw();
}

void Geometry::draw(GLuint first, GLuint count, GLsizei instances) {
    beginDraw();
    // The offset into the index buffer is in bytes: first = 6 starts at byte 24. Widening first
    // before the multiplication keeps a large offset from wrapping at 32 bits on a 64-bit build.
    glDrawElementsInstanced(primitiveMode, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(uintptr_t(first) * sizeof(GLuint)),
                            instances);
    endDraw();
}
