// A window whose depth buffer is 24-bit depth with 8-bit stencil, which the off-screen
// targets' depth does not share: a blit of depth between them would be refused.
#include "DriverEmulation.h"
#include "GlTestEnvironment.h"

namespace {

const bool emulated = [] {
    gltest::DriverQuirks quirks;
    quirks.windowDepthStencil = true;
    gltest::emulateDriver(quirks);
    return true;
}();

class DepthStencilWindowTest : public gltest::GlTest {};

TEST_F(DepthStencilWindowTest, WindowHasStencil) {
    ASSERT_TRUE(emulated);
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(depthBits, 24);
    EXPECT_EQ(stencilBits, 8);
}

} // namespace
