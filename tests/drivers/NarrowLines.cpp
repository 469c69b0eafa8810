// A GL that draws lines at most 7.375 pixels wide, as Intel's GPUs under Mesa do: narrower
// than a screen tile, so the local lights' tile rows must be drawn as rectangles.
#include "DeferShader.h"

#include "DriverEmulation.h"
#include "GlTestEnvironment.h"

namespace {

const bool emulated = [] {
    gltest::DriverQuirks quirks;
    quirks.widestLine = 7.375f;
    gltest::emulateDriver(quirks);
    return true;
}();

class NarrowLinesTest : public gltest::GlTest {};

TEST_F(NarrowLinesTest, LocalLightsAreDrawnAsRectanglesWithinTheGeometryOutputLimit) {
    ASSERT_TRUE(emulated);
    GLfloat widths[2];
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, widths);
    ASSERT_EQ(widths[1], 7.375f);
    const DeferShader::LightBands& bands = DeferShader::lightBands();
    EXPECT_FALSE(bands.asLines);
    EXPECT_EQ(bands.verticesPerBand, 4);
    EXPECT_EQ(bands.perInstance, DeferShader::bandBudget) << "the limits allow the whole budget";
}

} // namespace
