/*
 * Pixels stay floating point while painters work on them; only reduced and writePng clamp and
 * round them to 8 bits. fill turns a region given in texture coordinates into a pixel rectangle
 * and calls the painter's function once per pixel, with palette and mix as helpers for choosing
 * colours. writePng encodes the whole PNG in memory before it opens the output, so a failed
 * encoding touches no file.
 */
#include "Image.h"

#include "OutputFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

Color mix(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Needs at least one stop. Outside the stops' range the end colours hold, without extrapolation.
Color palette(const std::vector<PaletteStop>& stops, float t) {
    if (t <= stops.front().at)
        return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            // The divisor is above zero even when two stops share a position, because such a t has
            // already returned at the earlier stop. With stops at 0.2 and 0.6, t = 0.3 gives f =
            // 0.25.
            float f = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return mix(stops[i - 1].color, stops[i].color, f);
        }
    return stops.back().color;
}

Image::Image(int width, int height)
    : w(width), h(height), pixels(static_cast<size_t>(width) * height) {}

void Image::fill(const Rect& region, const std::function<Color(float u, float v)>& shade) {
    // Edges are rounded, not truncated, so regions that share an edge meet without gap or overlap.
    // At width 256, u from 0.25 to 0.5 covers columns 64 to 127, and column 64 is shaded at u =
    // 0.5 / 64. The loops clip to the image, but u and v still count from the unclipped edges, so
    // a region hanging over the border is cut off, not squeezed.
    int x0 = static_cast<int>(std::lround(region.u0 * w)),
        x1 = static_cast<int>(std::lround(region.u1 * w));
    int y0 = static_cast<int>(std::lround(region.v0 * h)),
        y1 = static_cast<int>(std::lround(region.v1 * h));
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
            at(x, y) = shade((x + 0.5f - x0) / (x1 - x0), (y + 0.5f - y0) / (y1 - y0));
}

namespace {
unsigned char to8(float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); }

// Appends rather than assigns, so the PNG comes out whole even if the encoder delivers it in
// several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data),
                static_cast<unsigned char*>(data) + size);
}
} // namespace

Image Image::reduced(int factor) const {
    Image out(w / factor, h / factor);
    // Adding half the area makes the integer division round to nearest: with factor 2, a block of
    // 0, 0, 0 and 255 gives (255 + 2) / 4 = 64.
    const unsigned area = static_cast<unsigned>(factor * factor), half = area / 2;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int by = 0; by < factor; ++by)
                for (int bx = 0; bx < factor; ++bx) {
                    const Color& c = at(x * factor + bx, y * factor + by);
                    // Quantised before summing, since a mean of the unrounded floats could end on
                    // a different byte.
                    sum[0] += to8(c.r), sum[1] += to8(c.g), sum[2] += to8(c.b), sum[3] += to8(c.a);
                }
            auto mean = [&](unsigned s) { return static_cast<float>((s + half) / area) / 255.0f; };
            out.at(x, y) = {mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])};
        }
    return out;
}

size_t Image::writePng(const std::string& path, bool withAlpha) const {
    int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * h * channels);
    // The file stores the top row first; our row 0 is the bottom.
    for (int y = 0; y < h; ++y) {
        unsigned char* row = &bytes[static_cast<size_t>(h - 1 - y) * w * channels];
        for (int x = 0; x < w; ++x) {
            const Color& c = at(x, y);
            row[x * channels + 0] = to8(c.r);
            row[x * channels + 1] = to8(c.g);
            row[x * channels + 2] = to8(c.b);
            if (withAlpha)
                row[x * channels + 3] = to8(c.a);
        }
    }
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendBytes, &png, w, h, channels, bytes.data(), w * channels))
        return 0;
    OutputFile out(path);
    if (!out.get())
        return 0;
    const bool written = std::fwrite(png.data(), 1, png.size(), out.get()) == png.size();
    // A short write skips the commit and reports 0.
    return written && out.commit() ? png.size() : 0;
}

} // namespace assetgen
