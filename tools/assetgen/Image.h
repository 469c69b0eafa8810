// Floating-point RGBA image with drawing helpers, written as 8-bit PNG.
#pragma once

#include "Mesh.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// 0xRRGGBB literal to a colour.
inline Color rgb(unsigned hex, float alpha = 1.0f) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}
Color mix(const Color& a, const Color& b, float t);
// Piecewise-linear palette lookup; stops must be sorted by position.
struct PaletteStop {
    float at;
    Color color;
};
Color palette(const std::vector<PaletteStop>& stops, float t);

class Image {
public:
    Image(int width, int height);
    int width() const { return w; }
    int height() const { return h; }
    // y = 0 is the bottom row (texture coordinate v = 0).
    Color& at(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
    const Color& at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }

    // Calls `shade(u, v)` with coordinates local to `region` (0..1 across it) for every
    // pixel centre inside the region and stores the result.
    void fill(const Rect& region, const std::function<Color(float u, float v)>& shade);

    // The image `factor` times smaller on each side (a power of two that divides both), each
    // pixel the rounded mean of its block's 8-bit values, as the renderer makes its mip levels:
    // the mip level the renderer would sample of this image.
    Image reduced(int factor) const;

    // Writes an 8-bit PNG (RGBA when `withAlpha`, else RGB). Returns bytes written, 0 on failure.
    size_t writePng(const std::string& path, bool withAlpha) const;

private:
    int w, h;
    std::vector<Color> pixels;
};

} // namespace assetgen
