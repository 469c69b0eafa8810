// A GL that keeps the uniforms its compiler drops: they still have a location, and setting
// them has no effect. What the program draws must not depend on which uniforms stay active.
#include "DeferShader.h"
#include "ShaderProgFactory.h"

#include "DriverEmulation.h"
#include "GlTestEnvironment.h"

namespace {

const bool emulated = [] {
    gltest::DriverQuirks quirks;
    quirks.unusedUniformsActive = true;
    gltest::emulateDriver(quirks);
    return true;
}();

class UnusedUniformsActiveTest : public gltest::GlTest {};

// The spot lights' geometry program declares the tiles' texture and never reads it.
TEST_F(UnusedUniformsActiveTest, UnreadUniformsAreReportedActive) {
    ASSERT_TRUE(emulated);
    ShaderProgFactory* factory = ShaderProgFactory::getInstance();
    // The light geometry programs include the bands' text, which the deferred states register
    // when they are made; this test may run before any is.
    DeferShader::defineLightBands();
    const CGprogram pyramid = factory->loadProgram(
        "Source/ShaderPrograms/DeferredShading/gp_Pyramid.cg", "main", GeometryProgram);
    EXPECT_TRUE(cgIsParameterReferenced(cgGetNamedParameter(pyramid, "texTileDepth")));
}

} // namespace
