// Every program text the shader runtime compiles must be accepted by the Khronos reference
// compiler (glslangValidator) at the version and profile it declares, not only by the GL the
// tests run on: a driver may refuse what Mesa lets pass. The texts are taken from the runtime
// after the whole system has loaded its programs, with the generated include files as the
// runtime expanded them, and the light geometry programs once more for every choice of light
// bands a GL can lead to.
//
// What the reference compiler cannot check: it compiles each stage on its own, so the matching
// of one separately linked stage's outputs with the next one's inputs (by location, and the
// declared built-ins) and the GL's own limits are left to the GL tests.
#include "DeferShader.h"
#include "FrameInspector.h"
#include "LightTornados.h"
#include "ShaderProgFactory.h"
#include "Window.h"
#include "cg/RuntimeInspection.h"

#include "GlTestEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ReferenceCompilerTest : public gltest::GlTest {};

const char* const stageExtensions[] = {"vert", "geom", "frag"};

// The exit status of glslangValidator on `path`, its output in `output`.
int validate(const std::string& path, std::string& output) {
    const std::string command = "glslangValidator '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ReferenceCompilerTest, AcceptsEveryProgramTheRuntimeCompiles) {
    ASSERT_EQ(std::system("command -v glslangValidator >/dev/null"), 0)
        << "glslangValidator is missing (Debian package glslang-tools)";

    // Everything the program compiles at start: the 36 states, the light animation, the light
    // colours, the overlay's pass-through program; the views' programs, compiled by the
    // inspector's construction; and the benchmark's eye-position program.
    reshapeWindow(gltest::kWidth, gltest::kHeight); // the deferred states' targets take it
    LightTornados::getInstance(500, 5, 80.0f, 15.0f);
    ShaderProgFactory* factory = ShaderProgFactory::getInstance();
    factory->loadProgram("bench/fp_EyePosition.cg", "main", FragmentProgram);
    // The light geometry programs for every light-band choice: lines or rectangles, and from
    // one row per run to the most lightBands chooses.
    for (const bool asLines : {true, false})
        for (int rows = 1; rows <= DeferShader::bandBudget; ++rows) {
            const std::string bands = DeferShader::lightBandsInclude(asLines, rows);
            cgSetCompilerIncludeString(cg_Context, "LightBands.glsl", bands.c_str());
            for (const char* file : {"gp_Billboard.cg", "gp_FullScreenQuad.cg", "gp_Pyramid.cg"})
                factory->loadProgram(std::string("Source/ShaderPrograms/DeferredShading/") + file,
                                     "main", GeometryProgram);
        }
    DeferShader::defineLightBands();
    // The programs of the views inside a frame and of the light counts.
    FrameInspector inspector(
        LightTornados::getPointer(), [] {}, [](ObjectPass*) {});

    const std::vector<cgstandin::CompiledText> texts = cgstandin::compiledTexts();
    ASSERT_GE(texts.size(), 40u);
    // The tiled states' programs among them: every file of their folder.
    for (const auto& entry :
         std::filesystem::directory_iterator("Source/ShaderPrograms/TiledShading")) {
        if (entry.path().extension() != ".cg")
            continue;
        const std::string file =
            "Source/ShaderPrograms/TiledShading/" + entry.path().filename().string();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const cgstandin::CompiledText& t) { return t.file == file; }))
            << file << " is never compiled";
    }
    char directory[] = "/tmp/reference-compiler-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    int number = 0;
    for (const cgstandin::CompiledText& program : texts) {
        const std::string path = std::string(directory) + "/" + std::to_string(number++) + "." +
                                 stageExtensions[program.stage];
        std::ofstream(path) << program.text;
        std::string output;
        EXPECT_EQ(validate(path, output), 0) << program.file << " (as compiled: " << path << ")\n"
                                             << output;
    }
    if (!HasFailure())
        std::filesystem::remove_all(directory);
}

} // namespace
