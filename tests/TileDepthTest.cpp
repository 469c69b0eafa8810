// The tile pass of the deferred states whose lights skip tiles: on a G-buffer written by hand,
// each texel holds the farthest and the nearest object depth of its 8 x 8 pixels, (1, 1) where
// no object is. The window is no whole number of tiles wide or high, so the right column and
// the top row of tiles are partial.
#include "LightingFixture.h"

#include "DeferPhongLocal.h"
#include "ShaderProgFactory.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace {

using lightingtest::LightingFixture;

constexpr int kTileWindowWidth = 100, kTileWindowHeight = 60; // 12.5 x 7.5 tiles

// Pixels [x, x + w) x [y, y + h) of an object at eye depth z (negative in front of the eye),
// painted over the ones before.
struct Patch {
    int x, y, w, h;
    float z;
};

// A tile's expected texel.
struct Tile {
    const char* name;
    int x, y;
    float farthest, nearest;
};

void PrintTo(const Tile& t, std::ostream* os) { *os << t.name; }

const Patch patches[] = {
    // Tile (2, 1): its first pixel farthest, its last nearest.
    {16, 8, 8, 8, -20},
    {16, 8, 1, 1, -36.5f},
    {23, 15, 1, 1, -5},
    // Tile (5, 3): one pixel of an object, the rest empty.
    {43, 30, 1, 1, -42},
    // Tile (8, 4): a depth no half float holds, stored as a half float and its remainder.
    {64, 32, 8, 8, -123.456f},
    // An object edge on the border of tiles (7, 5) and (8, 5).
    {60, 40, 4, 8, -50},
    {64, 40, 4, 8, -15},
    // Tile (12, 2), in the partial right column: the farthest pixel at its left edge, the
    // nearest in the window's last column.
    {96, 16, 4, 8, -20},
    {96, 16, 1, 1, -80},
    {99, 23, 1, 1, -7},
    // Tile (4, 7), in the partial top row: the nearest in the window's top row.
    {32, 56, 8, 4, -30},
    {32, 56, 1, 1, -64},
    {39, 59, 1, 1, -3},
    // Tile (12, 7), the partial corner: only the window's last pixel.
    {99, 59, 1, 1, -9},
};

const Tile tiles[] = {
    {"FullTile", 2, 1, -36.5f, -5},
    {"OnePixelOfAnObject", 5, 3, -42, -42},
    {"DepthBeyondAHalfFloat", 8, 4, -123.456f, -123.456f},
    {"LeftOfAnEdge", 7, 5, -50, -50},
    {"RightOfAnEdge", 8, 5, -15, -15},
    {"PartialRightColumn", 12, 2, -80, -7},
    {"PartialTopRow", 4, 7, -64, -3},
    {"PartialCorner", 12, 7, -9, -9},
};

class TileDepthTest : public LightingFixture, public ::testing::WithParamInterface<Tile> {
protected:
    static inline std::vector<float> tileTexels; // (farthest, nearest) per tile
    static inline int columns = 0, rows = 0;

    // Runs the tile pass once on the hand-made G-buffer.
    static void SetUpTestSuite() {
        setUpScene(kTileWindowWidth, kTileWindowHeight);
        DeferPhongLocal* state = DeferPhongLocal::getPointer();
        ASSERT_TRUE(state->lightsUseTiles);

        // What fp_Gbuffer writes: depth split into a half float and the remainder; uncovered
        // pixels keep the clear colour.
        std::vector<float> positions(size_t(kTileWindowWidth) * kTileWindowHeight * 4, 0.0f);
        for (size_t i = 3; i < positions.size(); i += 4)
            positions[i] = 1;
        for (const Patch& p : patches)
            for (int y = p.y; y < p.y + p.h; y++)
                for (int x = p.x; x < p.x + p.w; x++) {
                    float* texel = &positions[(size_t(y) * kTileWindowWidth + x) * 4];
                    texel[0] = halfPrecision(p.z);
                    texel[1] = p.z - texel[0];
                }
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, state->scenePosTex);
        glTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, 0, 0, kTileWindowWidth, kTileWindowHeight,
                        GL_RGBA, GL_FLOAT, positions.data());

        glDisable(GL_DEPTH_TEST); // as in the lighting phase
        state->drawTileDepth();
        cgGLDisableProfile(vertexProfile);
        cgGLDisableProfile(fragmentProfile);

        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, state->tileDepthFbo->getTex(0));
        glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_WIDTH, &columns);
        glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_HEIGHT, &rows);
        tileTexels.assign(size_t(columns) * rows * 2, 0.0f);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RG, GL_FLOAT, tileTexels.data());
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    }

    // z rounded to a half float's 11 significant bits, as the G-buffer program's high part.
    static float halfPrecision(float z) {
        int exponent = 0;
        std::frexp(z, &exponent);
        const float step = std::ldexp(1.0f, exponent - 11);
        return std::round(z / step) * step;
    }
};

TEST_F(TileDepthTest, OneTexelPerTilePartialOnesIncluded) {
    EXPECT_EQ(columns, 13);
    EXPECT_EQ(rows, 8);
}

// The tiles no patch reaches: partial ones and those beside objects among them.
TEST_F(TileDepthTest, TilesWithoutObjectsHoldOneOne) {
    ASSERT_EQ(tileTexels.size(), size_t(13) * 8 * 2);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            bool covered = false;
            for (const Patch& p : patches)
                covered = covered || (p.x / 8 <= x && x <= (p.x + p.w - 1) / 8 && p.y / 8 <= y &&
                                      y <= (p.y + p.h - 1) / 8);
            if (covered)
                continue;
            EXPECT_EQ(tileTexels[(size_t(y) * columns + x) * 2], 1.0f) << x << ", " << y;
            EXPECT_EQ(tileTexels[(size_t(y) * columns + x) * 2 + 1], 1.0f) << x << ", " << y;
        }
}

TEST_P(TileDepthTest, TexelHoldsTheFarthestAndNearestDepth) {
    const Tile& t = GetParam();
    ASSERT_EQ(tileTexels.size(), size_t(13) * 8 * 2);
    const float* texel = &tileTexels[(size_t(t.y) * columns + t.x) * 2];
    EXPECT_NEAR(texel[0], t.farthest, 1e-3) << "farthest";
    EXPECT_NEAR(texel[1], t.nearest, 1e-3) << "nearest";
}

INSTANTIATE_TEST_SUITE_P(HandMadeDepths, TileDepthTest, ::testing::ValuesIn(tiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
