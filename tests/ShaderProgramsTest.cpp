/*
 * Compiles the listed Cg programs one by one and looks up the parameters named for each.
 * programFiles() builds the list, the suite turns each entry into a test of its own, and
 * testName() derives that test's name from the file path. The list has a fixed part and a part
 * generated from the illumination models and light kinds.
 */
#include "DeferShader.h"
#include "ShaderProgFactory.h"
#include "ShadingStateTable.h"

#include "GlTestEnvironment.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

struct ProgramFile {
    std::string file; // below Source/ShaderPrograms/
    // 0 for a vertex program, 1 for geometry, 2 for fragment, as loadProgram takes it.
    unsigned char kind;
    std::vector<std::string> parameters; // the names the system looks up and sets
};

// Called while the tests are registered, before a fixture is set up, so it must build plain data
// and make no GL or Cg calls.
std::vector<ProgramFile> programFiles() {
    const std::vector<std::string> lightNames = {"texSceneColor", "texScenePos", "texSceneNormal"};
    std::vector<ProgramFile> files = {
        {"vp_ObjToEye.cg", 0, {}},
        {"vp_NoTransform.cg", 0, {}},
        {"vp_Tornado.cg", 0, {"tornadoPos", "i", "o", "a"}},
        {"TraditionalShading/vp_LightsObjToEye.cg", 0, {}},
        {"DeferredShading/fp_Gbuffer.cg", 2, {"alphaReject", "material", "texColor"}},
        {"DeferredShading/fp_Ambient.cg", 2, {"texSceneColor"}},
        {"DeferredShading/fp_AmbientGooch.cg", 2, {"texSceneColor"}},
        {"DeferredShading/fp_Tex.cg", 2, {"tex", "texSceneDepth"}},
        {"DeferredShading/fp_Copy.cg", 2, {"tex", "texSceneDepth"}},
        {"DeferredShading/fp_TexUnlit.cg", 2, {"texSceneColor", "texSceneDepth"}},
        {"DeferredShading/fp_CopyUnlit.cg", 2, {"texSceneColor", "texSceneDepth"}},
        {"DeferredShading/gp_FullScreenQuad.cg", 1, {}},
        {"DeferredShading/gp_Billboard.cg", 1, {}},
        {"DeferredShading/gp_Pyramid.cg", 1, {}},
    };
    for (IlluminationModel model : illuminationModels) {
        for (LightKind kind : lightKinds) {
            // Both shading methods use the same file name, told apart by folder: Phong with Spot
            // would give fp_PhongSpot.cg in each.
            const std::string name = std::string("fp_") + modelName(model) + kindName(kind) + ".cg";
            std::vector<std::string> forward = {"material", "numLights", "tboLightPos",
                                                "tboLightColor", "texColor"};
            // Only the forward spot programs take a direction buffer; the deferred ones have the
            // same three textures for each light kind.
            if (kind == LightKind::Spot)
                forward.push_back("tboSpotDir");
            files.push_back({"TraditionalShading/" + name, 2, forward});
            files.push_back({"DeferredShading/" + name, 2, lightNames});
        }
    }
    return files;
}

class ShaderProgramsTest : public gltest::GlTest,
                           public ::testing::WithParamInterface<ProgramFile> {};

// A file that fails to compile, or lacks a parameter, ends the process through the factory's
// error handler, which fails this test with the compiler's listing.
TEST_P(ShaderProgramsTest, CompilesAndDeclaresItsParameters) {
    const ProgramFile& program = GetParam();
    ShaderProgFactory* factory = ShaderProgFactory::getInstance();
    DeferShader::defineLightBands(); // the light geometry programs include it
    const CGprogram loaded =
        factory->loadProgram("Source/ShaderPrograms/" + program.file, "main", program.kind);
    ASSERT_NE(loaded, nullptr);
    // An entry with an empty list passes on compiling alone.
    for (const std::string& name : program.parameters)
        EXPECT_NE(cgGetNamedParameter(loaded, name.c_str()), nullptr) << name;
}

// Test names may not hold slashes or dots, so only letters and digits stay:
// DeferredShading/fp_Tex.cg becomes DeferredShadingfpTexcg. The folder has to stay in, or the two
// files of one model and light kind would clash.
std::string testName(const ::testing::TestParamInfo<ProgramFile>& info) {
    std::string name;
    for (char c : info.param.file)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllFiles, ShaderProgramsTest, ::testing::ValuesIn(programFiles()),
                         testName);

} // namespace
