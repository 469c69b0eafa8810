#pragma once

#include <vector>

// An image file decoded into a mipmapped texture's levels without a GL context, so that files
// can be read on other threads: rows bottom-up, every level down to 1 x 1, each texel the
// rounded mean of its block of the full image (as SOIL_load_OGL_texture makes them with
// SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y). Only 8-bit PNG images with power-of-two sides are
// decoded; anything else is left empty, for SOIL to read on the GL thread.
struct TextureImage {
    int width = 0, height = 0, channels = 0;
    std::vector<std::vector<unsigned char>> levels; // level 0 first

    static TextureImage decode(const char* file);
    bool empty() const { return levels.empty(); }

private:
    // Level 0 from decoded pixels (top row first), then every smaller level.
    void setBaseLevel(const unsigned char* pixels);
    void addMipmaps();
};
