#pragma once

#include <GL/glew.h>

// An off-screen render target: a framebuffer with a depth renderbuffer (in the window's depth
// format, so that depth can be blitted between them) and several floating-point colour
// textures, one per colour attachment, so that one pass can write several outputs at once.
class Fbo {
public:
    int width;
    int height;
    GLuint framebuffer;
    GLuint depthRenderbuffer;
    GLuint* textures;    // entry i is attached to GL_COLOR_ATTACHMENT0_EXT + i
    GLenum* drawBuffers; // entry i = GL_COLOR_ATTACHMENT0_EXT + i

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

    // Renders against the other target's depth buffer instead of its own, so that a later pass
    // can be depth-tested against what an earlier pass drew. The sizes must match.
    void shareDepth(const Fbo& other);

private:
    bool ownsDepth = true;

    Fbo(const Fbo&) = delete;
    Fbo& operator=(const Fbo&) = delete;

    void create(int numTextures, GLenum target, GLenum minFilter, GLenum magFilter,
                GLenum internalFormat, GLenum format, bool mipmapsAllowed);
};
