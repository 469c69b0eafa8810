#pragma once

#include <GL/glew.h>

#include "TextureImage.h"

#include <vector>

// Number of float components per vertex of an attribute.
enum AttributeComponents { TwoComponents = 2, ThreeComponents = 3, FourComponents = 4 };

// SOIL_load_OGL_texture(file, SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID, soilFlags) with rows read
// unpadded: SOIL packs the rows of one- and three-byte pixels tightly, and under the GL's
// default row alignment of four its uploads would read those levels skewed and past their end.
// The caller's GL_UNPACK_ALIGNMENT is left as it was.
GLuint loadSoilTexture(const char* file, unsigned int soilFlags);

// A new texture of `file`, left bound to GL_TEXTURE_2D: made from `decoded` when it holds the
// file's levels, otherwise by SOIL from the file (mipmapped, rows flipped). 0 when the file
// cannot be read. Filtered trilinearly and clamped (GL_CLAMP), as SOIL leaves a texture; the
// scene's model set-up then makes every scene texture repeat (Demonstration.cpp).
GLuint createTexture(const char* file, const TextureImage& decoded);

// An indexed mesh in GL buffer objects with its own model transform and optional texture.
// Attributes feed the fixed-function client arrays, which the vertex programs read as their
// position, normal, first texture coordinate and colour inputs.
class Geometry {
public:
    class GeometryAttribute {
    public:
        GLuint buffer;
        AttributeComponents components;

        GeometryAttribute();
        virtual ~GeometryAttribute();
        virtual void activate() = 0;
        virtual void deactivate() = 0;
    };

    class PosAttribute : public GeometryAttribute {
    public:
        void activate() override;
        void deactivate() override;
    };

    class NormalAttribute : public GeometryAttribute {
    public:
        void activate() override;
        void deactivate() override;
    };

    class TexCoordAttribute : public GeometryAttribute {
    public:
        void activate() override;
        void deactivate() override;
    };

    class ColorAttribute : public GeometryAttribute {
    public:
        void activate() override;
        void deactivate() override;
    };

    GLuint texture;
    // Point at the buffer name of an attribute, so that another component can exchange the
    // buffer behind it (the light animation ping-pongs positions this way).
    GLuint* posBufferPtr;
    GLuint* colorBufferPtr;
    GLuint* normalBufferPtr;
    GLuint* texCoordsBufferPtr;
    GLuint* indexBufferPtr;
    GLuint numVertices;
    GLuint numIndices;
    GLuint indexBuffer;
    GLenum primitiveMode;
    unsigned char numAttributes;
    // Slot of each attribute in `attributes`; noAttribute, the slot that stays empty, means
    // none yet.
    static constexpr unsigned char noAttribute = 4;
    unsigned char posIndex;
    unsigned char colorIndex;
    unsigned char normalIndex;
    unsigned char texCoordsIndex;
    GeometryAttribute* attributes[noAttribute + 1];
    float translation[3];
    float rotationAngle;
    float rotationAxis[3];
    float scale[3];

    Geometry(GLuint numVertices, GLuint numIndices);
    Geometry(GLuint numVertices, GLuint numIndices, GLuint texture);
    Geometry(GLuint numVertices, GLuint numIndices, const char* textureFile);
    // As above, with the file already decoded (TextureImage::decode).
    Geometry(GLuint numVertices, GLuint numIndices, const char* textureFile,
             const TextureImage& decoded);
    ~Geometry();

    void init();
    void setIndices(GLenum mode, const GLuint* indices, GLenum usage);
    void setPositions(AttributeComponents components, const float* data, GLenum usage);
    void setTexCoords(AttributeComponents components, const float* data, GLenum usage);
    void setColors(AttributeComponents components, const float* data, GLenum usage);
    void setNormals(const float* data, GLenum usage);
    void setPosBuffer(GLuint buffer);
    GLuint getPosBuffer();
    void setTexCoordsBuffer(GLuint buffer);
    GLuint getTexCoordsBuffer();
    void setTransform(float x, float y, float z, float angle, float scale);
    void setRotationAxis(float x, float y, float z);
    void setScale(float x, float y, float z);
    void setTex(const char* file, unsigned int soilFlags);

    void draw();
    // Elements first to first + count - 1, in `instances` instances (gl_InstanceID).
    void draw(GLuint first, GLuint count, GLsizei instances = 1);

private:
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    // Creates the attribute of kind T on first use, then (re-)uploads its data.
    template <typename T>
    void upload(unsigned char& index, GLuint*& bufferPtr, AttributeComponents components,
                const float* data, GLenum usage);
    void beginDraw();
    void endDraw();
};
