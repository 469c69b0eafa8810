// A GL that compiles a vertex program apart for pipelines whose fragment stage is fixed
// function, working the position out in another order there, unless the program declares it
// invariant. The forward depth pre-pass draws the objects' depth in such a pipeline and then
// shades them under less-or-equal: its depth must still be the lit pass's, to the bit.
#include "../LightingFixture.h"

#include "ScopedValue.h"
#include "ShaderProgFactory.h"
#include "TradPhongLocal.h"

#include "DriverEmulation.h"
#include "TempFolder.h"

#include <climits>
#include <fstream>
#include <sstream>

namespace {

const bool emulated = [] {
    gltest::DriverQuirks quirks;
    quirks.positionsVaryWithoutFragmentStage = true;
    gltest::emulateDriver(quirks);
    return true;
}();

using lightingtest::Scene;

class PositionsVaryWithoutFragmentStageTest : public lightingtest::LightingFixture {
protected:
    // A forward frame of 24 lights without the pre-pass and with it, drawn with `vertexProgram`
    // in the state's place: how many pixels differ in colour and in depth, and how many the
    // objects cover without the pre-pass but leave at the clear colour with it (their lit
    // fragment failed the depth test against their own pre-pass depth).
    struct Comparison {
        size_t colourDiffers = 0, depthDiffers = 0, lost = 0;
    };
    static Comparison comparePrepass(TradShader* state, CGprogram vertexProgram) {
        Scene::placeLights(lightingtest::testLights());
        const testsupport::ScopedValue<CGprogram> program(state->objToEyeProgram, vertexProgram);
        std::vector<gltest::Rgba> colour[2];
        std::vector<float> depth[2];
        for (int prepass = 0; prepass < 2; prepass++) {
            const testsupport::ScopedValue<unsigned short> from(TradShader::depthPrepassFromLights,
                                                                prepass ? 0 : USHRT_MAX);
            scene->render(state, 24);
            colour[prepass] = gltest::readPixels(0, 0, width, height);
            depth[prepass].resize(colour[prepass].size());
            glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth[prepass].data());
        }
        Comparison c;
        auto black = [](const gltest::Rgba& p) { return p.r + p.g + p.b == 0; };
        for (size_t i = 0; i < colour[0].size(); i++) {
            const gltest::Rgba &a = colour[0][i], &b = colour[1][i];
            c.colourDiffers += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
            c.depthDiffers += depth[0][i] != depth[1][i];
            c.lost += depth[0][i] < 1.0f && !black(a) && black(b);
        }
        return c;
    }
};

TEST_F(PositionsVaryWithoutFragmentStageTest, DepthPrepassChangesNoPixelNorLosesOne) {
    ASSERT_TRUE(emulated);
    TradShader* state = TradPhongLocal::getPointer();
    const Comparison c = comparePrepass(state, state->objToEyeProgram);
    EXPECT_EQ(c.lost, 0u);
    EXPECT_EQ(c.colourDiffers, 0u);
    EXPECT_EQ(c.depthDiffers, 0u);
}

// The emulation is felt: the same vertex program without its invariance declaration loses
// pixels to the pre-pass on this GL.
TEST_F(PositionsVaryWithoutFragmentStageTest, AVertexProgramWithoutInvarianceLosesPixels) {
    ASSERT_TRUE(emulated);
    const testsupport::TempFolder folder;
    for (const char* name : {"vp_ObjToEye.cg", "Surface.glsl"}) {
        std::ifstream in(std::string("Source/ShaderPrograms/") + name);
        std::stringstream text;
        text << in.rdbuf();
        std::string source = text.str();
        const size_t declared = source.find("invariant gl_Position;");
        if (std::string(name) == "vp_ObjToEye.cg") {
            ASSERT_NE(declared, std::string::npos);
            source.erase(declared, std::string("invariant gl_Position;").size());
        }
        std::ofstream(folder.file(name)) << source;
    }
    const CGprogram variant = ShaderProgFactory::getInstance()->loadProgram(
        folder.file("vp_ObjToEye.cg"), "main", VertexProgram);
    const Comparison c = comparePrepass(TradPhongLocal::getPointer(), variant);
    EXPECT_GT(c.lost, 0u);
    EXPECT_GT(c.depthDiffers, 0u);
}

} // namespace
