#include "Fbo.h"

#include <cstdio>
#include <cstdlib>

Fbo::Fbo(int numTextures, int width, int height) : width(width), height(height) {
    create(numTextures, GL_TEXTURE_2D, GL_NEAREST, GL_NEAREST, GL_RGBA16F_ARB, GL_RGBA, false);
}

Fbo::Fbo(int numTextures, int width, int height, GLenum target, GLenum minFilter, GLenum magFilter,
         GLenum internalFormat, GLenum format)
    : width(width), height(height) {
    create(numTextures, target, minFilter, magFilter, internalFormat, format, true);
}

Fbo::~Fbo() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (ownsDepth)
        glDeleteRenderbuffersEXT(1, &depthRenderbuffer);
    glDeleteFramebuffersEXT(1, &framebuffer);
    delete[] textures;
    delete[] drawBuffers;
}

// The window's depth format, so that depth can be copied between the window and a target
// with a blit, which requires equal formats.
static GLenum windowDepthFormat() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    GLint depthBits = 0, stencilBits = 0, type = GL_UNSIGNED_NORMALIZED;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (depthBits > 0)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &type);
    const bool stencil = stencilBits > 0;
    if (type == GL_FLOAT)
        return stencil ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
    switch (depthBits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    case 32:
        return GL_DEPTH_COMPONENT32;
    default:
        return GL_DEPTH_COMPONENT;
    }
}

void Fbo::create(int numTextures, GLenum target, GLenum minFilter, GLenum magFilter,
                 GLenum internalFormat, GLenum format, bool mipmapsAllowed) {
    const GLenum depthFormat = windowDepthFormat();
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);

    glGenRenderbuffersEXT(1, &depthRenderbuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthRenderbuffer);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, depthFormat, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthRenderbuffer);

    textures = new GLuint[numTextures];
    for (int i = 0; i < numTextures; i++) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glGenTextures(1, &textures[i]);
        glBindTexture(target, textures[i]);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
        glTexImage2D(target, 0, internalFormat, width, height, 0, format, GL_FLOAT, nullptr);
        if (mipmapsAllowed && minFilter != GL_NEAREST && minFilter != GL_LINEAR)
            glGenerateMipmapEXT(target);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i, target,
                                  textures[i], 0);
        if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
            fprintf(stderr, "Failed to create FBO\n");
            exit(-1);
        }
    }

    drawBuffers = new GLenum[numTextures];
    for (int i = 0; i < numTextures; i++)
        drawBuffers[i] = GL_COLOR_ATTACHMENT0_EXT + i;

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void Fbo::bind(int numDrawBuffers) {
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, width, height);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glDrawBuffers(numDrawBuffers, drawBuffers);
}

void Fbo::unbind() {
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

GLuint Fbo::getTex(int i) { return textures[i]; }

void Fbo::shareDepth(const Fbo& other) {
    if (depthRenderbuffer == other.depthRenderbuffer)
        return;
    if (ownsDepth)
        glDeleteRenderbuffersEXT(1, &depthRenderbuffer);
    ownsDepth = false;
    depthRenderbuffer = other.depthRenderbuffer;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthRenderbuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}
