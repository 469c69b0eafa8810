/*
 * Renders into Fbo objects and reads GL state and texels back to check attachments, unclamped
 * output, viewport handling, mipmaps and the exit on unusable settings; FboManager's slots and the
 * full-screen quad are covered too. drawQuadWith draws the quad through a given Cg fragment
 * program, and texelsOf fetches a texture as floats. The G-buffer test chains them: bind, draw,
 * unbind, then read each texture.
 */
#include "FboManager.h"
#include "FullScreenQuad.h"
#include "ShaderProgFactory.h"

#include "GlTestEnvironment.h"

#include <vector>

namespace {

class FboTest : public gltest::GlTest {};

const int width = 64, height = 32;

// Draws the full-screen quad with the pass-through vertex program and a fragment program.
void drawQuadWith(CGprogram fragmentProgram) {
    ShaderProgFactory* factory = ShaderProgFactory::getInstance();
    // Loaded on the first call and reused by later ones, so a GL context must be current by then.
    static CGprogram noTransform =
        factory->loadProgram("Source/ShaderPrograms/vp_NoTransform.cg", "main", 0);
    cgGLBindProgram(noTransform);
    cgGLEnableProfile(vertexProfile);
    cgGLBindProgram(fragmentProgram);
    cgGLEnableProfile(fragmentProfile);
    FullScreenQuad::getInstance()->draw();
    // Left enabled, the profiles would also apply to later draws that expect the fixed pipeline.
    cgGLDisableProfile(fragmentProfile);
    cgGLDisableProfile(vertexProfile);
}

// count must cover the whole of level 0, because glGetTexImage writes all of it, four floats per
// texel.
std::vector<float> texelsOf(GLenum target, GLuint texture, int count) {
    std::vector<float> texels(size_t(count) * 4);
    glBindTexture(target, texture);
    glGetTexImage(target, 0, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(target, 0);
    return texels;
}

TEST_F(FboTest, GBufferWritesThreeUnclampedOutputsAndRestoresTheViewport) {
    Fbo fbo(3, width, height, GL_TEXTURE_RECTANGLE, GL_NEAREST, GL_NEAREST, GL_RGBA16F, GL_RGBA);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "construction leaves the window as target";

    // An offset viewport of another size cannot be mistaken for the 64 by 32 one that bind sets.
    glViewport(3, 5, 101, 77);
    fbo.bind(3);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
    CGprogram program = ShaderProgFactory::getInstance()->loadProgram(
        "tests/fixtures/programs/fp_ThreeOutputs.cg", "main", 2);
    cgGLSetParameter4f(cgGetNamedParameter(program, "values"), 2.5f, -1.0f, 0.25f, 8.0f);
    drawQuadWith(program);
    fbo.unbind();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[1], 5);
    EXPECT_EQ(viewport[2], 101);
    EXPECT_EQ(viewport[3], 77);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    // Row 0 is the values parameter itself, row 1 is that times -2 and row 2 is that plus 100: 2.5
    // gives -5 and 102.5. A normalised format would clamp most of these numbers, while a half
    // float holds them exactly.
    const float expected[3][4] = {
        {2.5f, -1.0f, 0.25f, 8.0f}, {-5.0f, 2.0f, -0.5f, -16.0f}, {102.5f, 99.0f, 100.25f, 108.0f}};
    for (int i = 0; i < 3; i++) {
        GLint attached = 0;
        // The attachment query works on the bound framebuffer, so this one is bound just for the
        // query.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.framebuffer);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        EXPECT_EQ(GLuint(attached), fbo.getTex(i));
        const std::vector<float> texels =
            texelsOf(GL_TEXTURE_RECTANGLE, fbo.getTex(i), width * height);
        // Samples the first texel, index 1031 (row 16, column 7) and the last, 2047.
        for (int texel : {0, width * height / 2 + 7, width * height - 1})
            for (int c = 0; c < 4; c++)
                EXPECT_FLOAT_EQ(texels[texel * 4 + c], expected[i][c])
                    << "texture " << i << " texel " << texel << " channel " << c;
    }
    glViewport(0, 0, gltest::kWidth, gltest::kHeight);
}

TEST_F(FboTest, DepthOnlyTargetSelectsNoDrawBuffer) {
    Fbo fbo(0, width, height);
    fbo.bind(0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // Starts at -1 because GL_NONE is 0, so an untouched 0 would pass the check.
    GLint drawBuffer = -1;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_NONE);
    fbo.unbind();
}

TEST_F(FboTest, MipmapsOnlyForMipmappingFilters) {
    for (GLenum filter : {GLenum(GL_LINEAR_MIPMAP_LINEAR), GLenum(GL_LINEAR)}) {
        Fbo fbo(2, width, height, GL_TEXTURE_2D, filter, GL_LINEAR, GL_RGBA16F, GL_RGBA);
        for (int i = 0; i < 2; i++) {
            GLint levelWidth = 0;
            glBindTexture(GL_TEXTURE_2D, fbo.getTex(i));
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelWidth);
            // A level that was never allocated reports width 0, while a mipmap chain has 32 at
            // level 1.
            EXPECT_EQ(levelWidth, filter == GL_LINEAR ? 0 : width / 2) << filter;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

TEST_F(FboTest, RegistryCreatesEachSlotOnce) {
    FboManager* manager = FboManager::getInstance();
    EXPECT_EQ(FboManager::getInstance(), manager);
    Fbo* gBuffer = manager->createFbo(0, 3, width, height, GL_TEXTURE_RECTANGLE, GL_NEAREST,
                                      GL_NEAREST, GL_RGBA16F, GL_RGBA);
    // Slot 0 is taken, so the new arguments are ignored: the result keeps width 64 and its third
    // texture.
    Fbo* again = manager->createFbo(0, 1, 16, 16);
    EXPECT_EQ(again, gBuffer);
    EXPECT_EQ(again->width, width);
    EXPECT_NE(again->getTex(2), 0u);
    Fbo* other = manager->createFbo(1, 1, 16, 16);
    EXPECT_NE(other, gBuffer);
    EXPECT_EQ(manager->fbos[1], other);
    EXPECT_EQ(manager->fbos[2], nullptr);
}

// EXPECT_EXIT runs the constructor in a child process, so its exit does not end the test run, and
// matches the pattern against the child's stderr. On POSIX systems exit(-1) yields status 255.
TEST_F(FboTest, IncompleteFramebufferEndsTheProcess) {
    // A depth texture cannot be a colour attachment.
    EXPECT_EXIT(Fbo(1, width, height, GL_TEXTURE_2D, GL_NEAREST, GL_NEAREST, GL_DEPTH_COMPONENT24,
                    GL_DEPTH_COMPONENT),
                ::testing::ExitedWithCode(255), "^Failed to create FBO\n$");
}

// A rectangle texture has no mip levels: a mipmap filter on it is refused, a plain one is not.
TEST_F(FboTest, RectangleTargetRefusesAMipmapFilter) {
    for (const GLenum filter : {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR}) {
        EXPECT_EXIT(
            Fbo(1, width, height, GL_TEXTURE_RECTANGLE, filter, GL_NEAREST, GL_RGBA16F, GL_RGBA),
            ::testing::ExitedWithCode(255), "^Failed to create FBO\n$");
    }
    // Built in the test process itself, where a refusal would end the whole run.
    Fbo plain(1, width, height, GL_TEXTURE_RECTANGLE, GL_LINEAR, GL_LINEAR, GL_RGBA16F, GL_RGBA);
    EXPECT_NE(plain.getTex(0), 0u);
}

TEST_F(FboTest, FullScreenQuadCoversTheViewportWithUnitTexCoords) {
    FullScreenQuad* quad = FullScreenQuad::getInstance();
    EXPECT_EQ(FullScreenQuad::getInstance(), quad);
    glColor3f(0, 1, 0);
    quad->draw();
    for (const gltest::Rgba& pixel : gltest::readPixels())
        ASSERT_EQ(pixel.g, 255) << "the quad must cover every pixel";

    CGprogram program = ShaderProgFactory::getInstance()->loadProgram(
        "tests/fixtures/programs/fp_TexCoordColour.cg", "main", 2);
    drawQuadWith(program);
    // Pixel centres lie half a pixel inside the edges, so the coordinates there are near 0 and 1
    // but not equal to them; the margin of 2 leaves room for that.
    const gltest::Rgba lowerLeft = gltest::readPixel(0, 0);
    const gltest::Rgba upperRight = gltest::readPixel(gltest::kWidth - 1, gltest::kHeight - 1);
    EXPECT_LE(lowerLeft.r, 2);
    EXPECT_LE(lowerLeft.g, 2);
    EXPECT_GE(upperRight.r, 253);
    EXPECT_GE(upperRight.g, 253);
}

} // namespace
