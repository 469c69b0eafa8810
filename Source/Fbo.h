#pragma once

#include <GL/glew.h>

// An off-screen render target: a framebuffer with a 24-bit depth buffer and several
// floating-point colour textures, one per colour attachment, so that one pass can write
// several outputs at once. The depth is a renderbuffer unless a pass needs to read it.
class Fbo {
public:
    int width;
    int height;
    GLuint framebuffer;
    GLuint depthRenderbuffer; // 0 once the depth is a texture
    GLuint depthTexture = 0;  // see useDepthTexture
    GLuint* textures;         // entry i is attached to GL_COLOR_ATTACHMENT0 + i
    GLenum* drawBuffers;      // entry i = GL_COLOR_ATTACHMENT0 + i

    // Nearest-filtered 2D RGBA16F textures.
    Fbo(int numTextures, int width, int height);
    Fbo(int numTextures, int width, int height, GLenum target, GLenum minFilter, GLenum magFilter,
        GLenum internalFormat, GLenum format);
    ~Fbo();

    // Renders into the first numDrawBuffers textures with a viewport covering the target;
    // pair with unbind, which restores the viewport and the window as the target.
    void bind(int numDrawBuffers);
    void unbind();
    GLuint getTex(int i);

    // Replaces the depth renderbuffer by a depth texture of the same format, so that a pass can
    // read the depth; returns it (the same texture on every call). Targets that share this
    // one's depth must do so afterwards.
    GLuint useDepthTexture();

    // Renders against the other target's depth buffer instead of its own, so that a later pass
    // can be depth-tested against what an earlier pass drew. The sizes must match.
    void shareDepth(const Fbo& other);

    // Gives every attachment the new size in place: the framebuffer and texture names stay, the
    // contents are undefined. A target that shares another's depth must be resized with it
    // (the owner resizes the depth). Ends the process as the constructor does when the GL
    // refuses the size.
    void resize(int newWidth, int newHeight);

private:
    bool ownsDepth = true;
    int numTextures = 0;
    GLenum target = GL_TEXTURE_2D;
    GLenum minFilter = GL_NEAREST;
    GLenum internalFormat = GL_RGBA16F;
    GLenum format = GL_RGBA;
    bool mipmapsAllowed = false;

    void allocateDepth();
    void allocateBoundTexture();
    void checkComplete();

    void attachDepth();

    Fbo(const Fbo&) = delete;
    Fbo& operator=(const Fbo&) = delete;

    void create(GLenum magFilter);
};
