#include "Fbo.h"

#include <cstdio>
#include <cstdlib>

// The one way a target fails: a fatal set-up error.
[[noreturn]] static void failToCreate() {
    fprintf(stderr, "Failed to create FBO\n");
    exit(-1);
}

Fbo::Fbo(int numTextures, int width, int height)
    : width(width), height(height), numTextures(numTextures) {
    create(GL_NEAREST);
}

Fbo::Fbo(int numTextures, int width, int height, GLenum target, GLenum minFilter, GLenum magFilter,
         GLenum internalFormat, GLenum format)
    : width(width), height(height), numTextures(numTextures), target(target), minFilter(minFilter),
      internalFormat(internalFormat), format(format), mipmapsAllowed(true) {
    // A rectangle texture has no mipmaps: a mipmap filter on one is a GL error, and the
    // texture would sample as incomplete.
    if (target == GL_TEXTURE_RECTANGLE && minFilter != GL_NEAREST && minFilter != GL_LINEAR)
        failToCreate();
    create(magFilter);
}

Fbo::~Fbo() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (ownsDepth) {
        glDeleteRenderbuffers(1, &depthRenderbuffer);
        glDeleteTextures(1, &depthTexture);
    }
    glDeleteFramebuffers(1, &framebuffer);
    delete[] textures;
    delete[] drawBuffers;
}

// Depth in 24 bits, which every GL renders to and samples. Nothing copies depth between a
// target and the window by a blit, so the window's own depth format does not matter.
static const GLenum depthFormat = GL_DEPTH_COMPONENT24;

// Clamped at the edges and filtered as given: the texture bound to `target`.
static void setSampling(GLenum target, GLenum minFilter, GLenum magFilter) {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
}

void Fbo::create(GLenum magFilter) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    glGenRenderbuffers(1, &depthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depthRenderbuffer);

    textures = new GLuint[numTextures];
    for (int i = 0; i < numTextures; i++) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenTextures(1, &textures[i]);
        glBindTexture(target, textures[i]);
        setSampling(target, minFilter, magFilter);
        allocateBoundTexture();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, target, textures[i], 0);
        checkComplete();
    }

    drawBuffers = new GLenum[numTextures];
    for (int i = 0; i < numTextures; i++)
        drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Storage of the current size for the colour texture bound to `target`.
void Fbo::allocateBoundTexture() {
    glTexImage2D(target, 0, internalFormat, width, height, 0, format, GL_FLOAT, nullptr);
    if (mipmapsAllowed && minFilter != GL_NEAREST && minFilter != GL_LINEAR)
        glGenerateMipmap(target);
}

// Ends the process when the bound framebuffer is not complete.
void Fbo::checkComplete() {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        failToCreate();
    }
}

// Storage of the current size for the depth this target owns, renderbuffer or texture.
void Fbo::allocateDepth() {
    if (depthTexture != 0) {
        glBindTexture(GL_TEXTURE_RECTANGLE, depthTexture);
        glTexImage2D(GL_TEXTURE_RECTANGLE, 0, depthFormat, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    }
}

void Fbo::resize(int newWidth, int newHeight) {
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    GLint boundTexture = 0;
    glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE,
                  &boundTexture);
    if (ownsDepth)
        allocateDepth();
    for (int i = 0; i < numTextures; i++) {
        glBindTexture(target, textures[i]);
        allocateBoundTexture();
    }
    glBindTexture(target, GLuint(boundTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (numTextures > 0)
        checkComplete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Fbo::bind(int numDrawBuffers) {
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDrawBuffers(numDrawBuffers, drawBuffers);
}

void Fbo::unbind() {
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint Fbo::getTex(int i) { return textures[i]; }

GLuint Fbo::useDepthTexture() {
    if (depthTexture != 0)
        return depthTexture;
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_RECTANGLE, depthTexture);
    setSampling(GL_TEXTURE_RECTANGLE, GL_NEAREST, GL_NEAREST);
    allocateDepth();
    if (ownsDepth)
        glDeleteRenderbuffers(1, &depthRenderbuffer);
    depthRenderbuffer = 0;
    ownsDepth = true;
    attachDepth();
    return depthTexture;
}

void Fbo::shareDepth(const Fbo& other) {
    if (depthRenderbuffer == other.depthRenderbuffer && depthTexture == other.depthTexture)
        return;
    if (ownsDepth) {
        glDeleteRenderbuffers(1, &depthRenderbuffer);
        glDeleteTextures(1, &depthTexture);
    }
    ownsDepth = false;
    depthRenderbuffer = other.depthRenderbuffer;
    depthTexture = other.depthTexture;
    attachDepth();
}

// Attaches the depth renderbuffer, or the depth texture where there is one.
void Fbo::attachDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (depthTexture != 0)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_RECTANGLE,
                               depthTexture, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthRenderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
