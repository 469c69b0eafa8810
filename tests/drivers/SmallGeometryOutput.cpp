// A GL whose compiler refuses geometry programs that may emit more than 16 vertices, as one that
// counts outputs more dearly than its limits say, and whose lines are narrower than a tile: the
// local lights' rectangles (four vertices a row) are compiled for fewer tile rows per run and
// drawn in more instances, with the same image.
#include "../LightingFixture.h"

#include "DeferPhongLocal.h"

#include "DriverEmulation.h"

namespace {

constexpr int verticesAtMost = 16;

const bool emulated = [] {
    gltest::DriverQuirks quirks;
    quirks.geometryVerticesAtMost = verticesAtMost;
    quirks.widestLine = 7.375f;
    gltest::emulateDriver(quirks);
    return true;
}();

using SmallGeometryOutputTest = lightingtest::LightingFixture;

TEST_F(SmallGeometryOutputTest, LocalLightsTakeFewerRowsPerRunWhereTheCompilerRefusesMore) {
    ASSERT_TRUE(emulated);
    ASSERT_NE(DeferPhongLocal::getPointer(), nullptr);
    const DeferShader::LightBands& bands = DeferShader::lightBands();
    EXPECT_EQ(bands.perInstance, DeferShader::bandBudget) << "the GL's limits allow more";
    EXPECT_EQ(DeferPhongLocal::getPointer()->bandsPerInstance,
              verticesAtMost / bands.verticesPerBand);
}

} // namespace
