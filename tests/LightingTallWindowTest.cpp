// Lighting in a tall window, in a process of its own: the G-buffer takes the window's size
// once.
#include "LightingFixture.h"

namespace {

using lightingtest::OneLight;

// A light covering more tile rows than one instance of it draws, in a window that is no whole
// number of tiles high or wide: the rows from 288 on come from the second instance, and the
// top four form a partial tile row. Both views look steeply down, so that ground fills the top
// rows.
class TallWindowTest : public lightingtest::OneLightTest {
protected:
    static constexpr int kTallWidth = 260, kTallHeight = 300, kSecondInstanceRow = 288;

    static void SetUpTestSuite() { setUpSceneInWindow(kTallWidth, kTallHeight); }
};

TEST_P(TallWindowTest, DeferredLightsTheRowsOfEveryInstance) {
    const LitPixels count = compareLitPixels(GetParam(), kSecondInstanceRow);
    EXPECT_GT(count.forwardFromRow, 100u)
        << "the light must light rows that its second instance draws";
    // Lit once, as brightly as forward shading lights them.
    EXPECT_LE(count.colourDiffersFromRow,
              size_t(kTallWidth) * (kTallHeight - kSecondInstanceRow) / 100)
        << "the second instance's rows must have the forward frame's colour";
}

INSTANTIATE_TEST_SUITE_P(
    RowsBeyondOneInstance, TallWindowTest,
    ::testing::Values(
        OneLight{"PointBelowTheCamera", "PhongLocal", {0.5f, 6, 0.5f}, {0.5f, 12, 0.5f}},
        OneLight{"PointAheadOfTheCamera", "GoochLocal", {-2, 6, -4}, {3, 12, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
