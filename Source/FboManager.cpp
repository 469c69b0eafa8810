/*
 * Fills a table of off-screen targets on demand: both createFbo overloads share it, so whichever
 * asks for a slot first decides that target's format.
 */
#include "FboManager.h"

FboManager* FboManager::singleton = nullptr;

FboManager* FboManager::getInstance() {
    if (!singleton)
        singleton = new FboManager();
    return singleton;
}

// Zeroes the table, since a null entry marks a slot without a target.
FboManager::FboManager() : fbos() {}

Fbo* FboManager::createFbo(int slot, int numTextures, int width, int height, GLenum target,
                           GLenum minFilter, GLenum magFilter, GLenum internalFormat,
                           GLenum format) {
    if (!fbos[slot])
        fbos[slot] = new Fbo(numTextures, width, height, target, minFilter, magFilter,
                             internalFormat, format);
    return fbos[slot];
}

Fbo* FboManager::createFbo(int slot, int numTextures, int width, int height) {
    if (!fbos[slot])
        fbos[slot] = new Fbo(numTextures, width, height);
    return fbos[slot];
}
