#pragma once

#include "Fbo.h"

// A registry of off-screen targets by slot, so that separate shading states share one:
// the first request for a slot creates its target, later ones get the same object and their
// size and format arguments are ignored. Slots: 0 the G-buffer, 1 the deferred lighting buffer,
// 2 the depth range of each screen tile, 3 the same for the tiled states.
class FboManager {
public:
    static const int numSlots = 10;
    static const int gBufferSlot = 0;
    static const int lightingSlot = 1;
    static const int tileDepthSlot = 2;
    static const int tiledTileDepthSlot = 3; // the tiled states' own tile depths
    Fbo* fbos[numSlots];

    static FboManager* singleton;
    static FboManager* getInstance();

    Fbo* createFbo(int slot, int numTextures, int width, int height, GLenum target,
                   GLenum minFilter, GLenum magFilter, GLenum internalFormat, GLenum format);
    Fbo* createFbo(int slot, int numTextures, int width, int height);

private:
    FboManager();
};
