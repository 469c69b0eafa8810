#include "TextureImage.h"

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
        image.setBaseLevel(pixels);
        image.addMipmaps();
    }
    stbi_image_free(pixels);
    return image;
}

// Bottom row first.
void TextureImage::setBaseLevel(const unsigned char* pixels) {
    const size_t row = size_t(width) * channels;
    std::vector<unsigned char> base(row * height);
    for (int y = 0; y < height; y++)
        std::memcpy(&base[row * y], pixels + row * (height - 1 - y), row);
    levels.assign(1, std::move(base));
}

// Each texel of level k is the mean of its 2^k x 2^k block of level 0 (the block ends at the
// image's edge), rounded to nearest: the sums of the blocks are built up level by level from
// those of the level before, so that every image texel is read once.
void TextureImage::addMipmaps() {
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
            add(levels[0].data());
        else
            add(sums.data());
        const uint32_t half = (1u << shift) >> 1;
        for (size_t i = 0; i < next.size(); i++)
            texels[i] = static_cast<unsigned char>((next[i] + half) >> shift);
        levels.push_back(std::move(texels));
        std::swap(sums, next);
        w = mipW;
        h = mipH;
    }
}
