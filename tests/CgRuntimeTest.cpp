// The shader runtime stand-in against the real GL: errors reach the handler with a listing that
// names the file and line, parameters keep their values, texture parameters bind on their own
// units, and stages that are off fall back to fixed function.
#include <GL/glew.h>

#include <Cg/cg.h>
#include <Cg/cgGL.h>

#include "CgErrorRecorder.h"
#include "GlTestEnvironment.h"
#include "ShaderConstants.h"
#include "cg/CgSource.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Relative to the working directory, so the tests have to be started where this path resolves. The
// expected listings repeat the same path.
const std::string kShaders = "tests/fixtures/shaders/";

using Reported = testsupport::CgReported;
CGcontext& context = testsupport::cgContext;
std::vector<Reported>& reported = testsupport::cgReported;

// Fixture that turns each unexpected runtime error into a test failure. Errors go to a recorded
// list that the tests share; SetUp empties it and TearDown reports whatever is left, so a test
// that provokes an error on purpose has to check it and clear the list itself.
class CgRuntimeTest : public gltest::GlTest {
protected:
    CGprofile vertex = CG_PROFILE_UNKNOWN;
    CGprofile geometry = CG_PROFILE_UNKNOWN;
    CGprofile fragment = CG_PROFILE_UNKNOWN;

    // Clearing comes last, so nothing recorded during the set-up counts against the test. The
    // profiles are asked for anew each time, and the ASSERTs end the set-up at once if a stage is
    // missing.
    void SetUp() override {
        GlTest::SetUp();
        testsupport::recordingCgContext();
        vertex = cgGLGetLatestProfile(CG_GL_VERTEX);
        geometry = cgGLGetLatestProfile(CG_GL_GEOMETRY);
        fragment = cgGLGetLatestProfile(CG_GL_FRAGMENT);
        ASSERT_NE(vertex, CG_PROFILE_UNKNOWN);
        ASSERT_NE(geometry, CG_PROFILE_UNKNOWN);
        ASSERT_NE(fragment, CG_PROFILE_UNKNOWN);
        reported.clear();
    }

    // The profiles go off first, so that an error raised while disabling them is reported too and
    // the next test starts without shader stages.
    void TearDown() override {
        cgGLDisableProfile(vertex);
        cgGLDisableProfile(geometry);
        cgGLDisableProfile(fragment);
        for (const Reported& r : reported)
            ADD_FAILURE() << "unexpected runtime error: " << cgGetErrorString(r.error) << "\n"
                          << r.listing;
        GlTest::TearDown();
    }

    // Compiles a fixture shader with entry point main. On a compile failure the error is recorded
    // and the result is null, except in a compile batch with parallel compiling, where a handle
    // comes back and the error follows later.
    static CGprogram create(const std::string& file, CGprofile profile) {
        return cgCreateProgramFromFile(context, CG_SOURCE, (kShaders + file).c_str(), profile,
                                       "main", nullptr);
    }

    // Loads without looking at the result. A null program would add an invalid-handle error to the
    // first one, so tests that expect a failure call create() instead.
    static CGprogram load(const std::string& file, CGprofile profile) {
        const CGprogram program = create(file, profile);
        cgGLLoadProgram(program);
        return program;
    }

    // An axis-aligned rectangle in clip coordinates (the pass-through program uses them as is).
    static void drawRect(float x0, float y0, float x1, float y1) {
        glBegin(GL_QUADS);
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
        glEnd();
    }

    static void expectPixel(int x, int y, gltest::Rgba expected, const std::string& name) {
        EXPECT_TRUE(gltest::pixelNear(x, y, expected, 2, name));
    }
};

const gltest::Rgba kBlack{0, 0, 0, 255};
const gltest::Rgba kRed{255, 0, 0, 255};
const gltest::Rgba kGreen{0, 255, 0, 255};
const gltest::Rgba kBlue{0, 0, 255, 255};
const gltest::Rgba kWhite{255, 255, 255, 255};

struct ErrorCase {
    const char* what;
    std::function<void(CgRuntimeTest&)> call;
    CGerror error;
    std::vector<std::string> listingContains;
};

TEST_F(CgRuntimeTest, EveryFailingCallReachesTheHandlerWithAListing) {
    // Its address gives a handle that is not null but was never issued by the runtime.
    int notAHandle = 0;
    const CGprogram colorProgram = load("fp_Color.cg", fragment);
    // Created while automatic compiling is off and never loaded, for the last case of the table.
    // The setting belongs to the shared context, so it is put back at once; otherwise the cases
    // below would create their programs uncompiled as well.
    const CGprogram manual = [&] {
        cgSetAutoCompile(context, CG_COMPILE_MANUAL);
        const CGprogram p = create("fp_Color.cg", fragment);
        cgSetAutoCompile(context, CG_COMPILE_IMMEDIATE);
        return p;
    }();
    ASSERT_TRUE(reported.empty());

    const std::vector<ErrorCase> cases = {
        {"missing program file",
         [&](CgRuntimeTest&) { create("fp_NoSuchProgram.cg", fragment); },
         CG_FILE_READ_ERROR,
         {"tests/fixtures/shaders/fp_NoSuchProgram.cg"}},
        {"syntax error after an include",
         [&](CgRuntimeTest&) { create("fp_SyntaxError.cg", fragment); },
         CG_COMPILER_ERROR,
         {"tests/fixtures/shaders/fp_SyntaxError.cg\n",
          "tests/fixtures/shaders/fp_SyntaxError.cg:8:", "error"}},
        {"syntax error inside an included file",
         [&](CgRuntimeTest&) { create("fp_IncludedError.cg", fragment); },
         CG_COMPILER_ERROR,
         {"tests/fixtures/shaders/include/Broken.glsl:4:", "error"}},
        {"missing included file",
         [&](CgRuntimeTest&) { create("fp_MissingInclude.cg", fragment); },
         CG_FILE_READ_ERROR,
         {"tests/fixtures/shaders/fp_MissingInclude.cg:4:",
          "\"tests/fixtures/shaders/include/NoSuchFile.glsl\""}},
        {"entry other than main",
         [&](CgRuntimeTest&) {
             cgCreateProgramFromFile(context, CG_SOURCE, (kShaders + "fp_Color.cg").c_str(),
                                     fragment, "shade", nullptr);
         },
         CG_INVALID_ENTRY_ERROR,
         {"fp_Color.cg", "\"shade\""}},
        {"unknown profile",
         [&](CgRuntimeTest&) { create("fp_Color.cg", CG_PROFILE_UNKNOWN); },
         CG_INVALID_PROFILE_ERROR,
         {"cgCreateProgramFromFile"}},
        {"undeclared parameter",
         [&](CgRuntimeTest&) { cgGetNamedParameter(colorProgram, "colour"); },
         CG_INVALID_PARAMETER_ERROR,
         {"tests/fixtures/shaders/fp_Color.cg", "\"colour\""}},
        {"invalid program handle",
         [&](CgRuntimeTest&) { cgGLBindProgram(reinterpret_cast<CGprogram>(&notAHandle)); },
         CG_INVALID_PROGRAM_HANDLE_ERROR,
         {"cgGLBindProgram"}},
        {"null program handle",
         [&](CgRuntimeTest&) { cgGLLoadProgram(nullptr); },
         CG_INVALID_PROGRAM_HANDLE_ERROR,
         {"cgGLLoadProgram"}},
        {"invalid parameter handle",
         [&](CgRuntimeTest&) {
             cgGLSetParameter4f(reinterpret_cast<CGparameter>(&notAHandle), 1, 2, 3, 4);
         },
         CG_INVALID_PARAM_HANDLE_ERROR,
         {"cgGLSetParameter4f"}},
        {"texture tied to a non-sampler",
         [&](CgRuntimeTest&) {
             cgGLSetTextureParameter(cgGetNamedParameter(colorProgram, "color"), 1);
         },
         CG_INVALID_TEXTURE_PARAMETER_ERROR,
         {"\"color\""}},
        {"binding a program that was not loaded",
         [&](CgRuntimeTest&) { cgGLBindProgram(manual); },
         CG_PROGRAM_NOT_LOADED_ERROR,
         {"fp_Color.cg"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each case, so the count of one below covers this call alone: no error is
        // missed and none is raised twice.
        reported.clear();
        c.call(*this);
        ASSERT_EQ(reported.size(), 1u) << "the handler must run once, inside the failing call";
        EXPECT_EQ(reported[0].error, c.error) << cgGetErrorString(reported[0].error);
        EXPECT_STRNE(cgGetErrorString(reported[0].error), "");
        for (const std::string& text : c.listingContains)
            EXPECT_NE(reported[0].listing.find(text), std::string::npos)
                << "listing lacks \"" << text << "\":\n"
                << reported[0].listing;
    }
    reported.clear();
    EXPECT_EQ(cgGetError(), CG_NO_ERROR) << "reading the error clears it";
}

TEST_F(CgRuntimeTest, OptimisedAwayUniformIsAValidParameterThatDoesNothing) {
    const CGprogram program = load("fp_Color.cg", fragment);
    // The shader declares unusedWeight without using it, so the compiler may drop the uniform. Its
    // handle is still valid and accepts values of either type silently, unlike the undeclared
    // "colour" above, which is an error.
    const CGparameter unused = cgGetNamedParameter(program, "unusedWeight");
    ASSERT_NE(unused, nullptr);
    cgGLSetParameter1f(unused, 0.5f);
    cgSetParameter1i(unused, 3);

    const CGprogram vp = load("vp_Offset.cg", vertex);
    cgGLSetParameter4f(cgGetNamedParameter(vp, "neverUsed"), 1, 2, 3, 4);
    EXPECT_TRUE(reported.empty());

    // Only the uniforms the compiled program uses are referenced.
    EXPECT_FALSE(cgIsParameterReferenced(unused));
    EXPECT_FALSE(cgIsParameterReferenced(cgGetNamedParameter(vp, "neverUsed")));
    EXPECT_TRUE(cgIsParameterReferenced(cgGetNamedParameter(program, "color")));
    EXPECT_TRUE(reported.empty());
}

// Text registered under a name stands in for the file of that name in later programs; a
// program compiled before the name is known fails as for a missing file.
TEST_F(CgRuntimeTest, RegisteredIncludeTextStandsInForAFile) {
    EXPECT_EQ(create("fp_Generated.cg", fragment), nullptr);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].error, CG_FILE_READ_ERROR);
    EXPECT_NE(reported[0].listing.find("cannot open included file"), std::string::npos)
        << reported[0].listing;
    reported.clear();

    cgSetCompilerIncludeString(context, "Generated.glsl",
                               "#define GENERATED_COLOR vec4(0.0, 1.0, 0.0, 1.0)\n");
    const CGprogram green = load("fp_Generated.cg", fragment);
    // Registering again replaces the text for later programs only. The same file now gives a
    // second program, so compiled programs may not be reused by file name alone; the left half of
    // the window proves that the first one kept its green.
    cgSetCompilerIncludeString(context, "Generated.glsl",
                               "#define GENERATED_COLOR vec4(0.0, 0.0, 1.0, 1.0)\n");
    const CGprogram blue = load("fp_Generated.cg", fragment);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(blue, nullptr);
    cgGLEnableProfile(fragment);
    cgGLBindProgram(green);
    drawRect(-1, -1, 0, 1);
    cgGLBindProgram(blue);
    drawRect(0, -1, 1, 1);
    expectPixel(gltest::kWidth / 4, gltest::kHeight / 2, kGreen, "generated-include");
    expectPixel(gltest::kWidth * 3 / 4, gltest::kHeight / 2, kBlue, "generated-include");
}

// The generated constants reach a program once however many of its files include them.
TEST_F(CgRuntimeTest, GeneratedConstantsAreGuardedAgainstASecondInclude) {
    // A context of its own, so that the other tests still find the name unregistered.
    const CGcontext own = cgCreateContext();
    cgSetCompilerIncludeString(own, "Constants.glsl", shaderConstantsInclude().c_str());
    // create() always uses the shared context, so the call is written out for the one made here.
    const CGprogram program = cgCreateProgramFromFile(
        own, CG_SOURCE, (kShaders + "fp_ConstantsTwice.cg").c_str(), fragment, "main", nullptr);
    ASSERT_NE(program, nullptr);
    cgGLLoadProgram(program);
    cgGLEnableProfile(fragment);
    cgGLBindProgram(program);
    drawRect(-1, -1, 1, 1);
    expectPixel(gltest::kWidth / 2, gltest::kHeight / 2, kGreen, "constants-twice");
}

// Compiler logs name the file and line whichever driver wrote them.
TEST(CgSourceTest, LogsOfEveryCompilerFormatNameTheFileAndLine) {
    const std::vector<std::string> files = {"fp_X.cg", "Common/Lights.glsl"};
    const std::pair<const char*, const char*> cases[] = {
        {"1:12(5): error: syntax error", "Common/Lights.glsl:12:5: error: syntax error"},
        {"ERROR: 0:7: 'x' : undeclared identifier",
         "ERROR: fp_X.cg:7: 'x' : undeclared identifier"},
        {"0(12) : error C0000: syntax error, unexpected ';'",
         "fp_X.cg:12: error C0000: syntax error, unexpected ';'"},
        {"1(3) : warning C7050: \"v\" might be used before being initialized",
         "Common/Lights.glsl:3: warning C7050: \"v\" might be used before being initialized"},
        // Source strings the program does not have, and lines that name none, stay as they are.
        {"7(3) : error C0000: x", "7(3) : error C0000: x"},
        {"Internal error: out of memory", "Internal error: out of memory"},
    };
    for (const auto& [log, expected] : cases)
        EXPECT_EQ(cgstandin::rewriteLog(log, files), std::string(expected) + "\n") << log;
}

// The system's programs take values the program generates (ShaderConstants.h, the light
// bands): compiled where they are not registered, or registered without a value, they fail and
// say what is missing.
TEST_F(CgRuntimeTest, SystemProgramsFailClearlyWithoutTheGeneratedValues) {
    const std::string programs = "Source/ShaderPrograms/DeferredShading/";
    struct Case {
        const char* file;
        CGprofile profile;
        const char* registerFirst; // a name registered before, or null
        const char* text;          // its text
        CGerror error;
        const char* listingContains;
    };
    // Kept in a variable because the table below stores a pointer into it.
    const std::string constants = shaderConstantsInclude();
    // The order matters: a registered text stays known to the context, so each case gets further
    // than the one before. The first needs Constants.glsl to be unregistered, the second supplies
    // it and then lacks LightBands.glsl, and the third supplies that too, but without the
    // definitions it must contain.
    const Case cases[] = {
        {"fp_TileDepth.cg", fragment, nullptr, nullptr, CG_FILE_READ_ERROR,
         "no text is registered as \"Constants.glsl\""},
        {"gp_Billboard.cg", geometry, "Constants.glsl", constants.c_str(), CG_FILE_READ_ERROR,
         "no text is registered as \"LightBands.glsl\""},
        {"gp_Billboard.cg", geometry, "LightBands.glsl", "// nothing\n", CG_COMPILER_ERROR,
         "LightBands.glsl must define LIGHT_BANDS_AS_LINES, LIGHT_BAND_VERTICES, MAX_BANDS and "
         "MAX_BAND_VERTICES"},
    };
    for (const Case& c : cases) {
        if (c.registerFirst)
            cgSetCompilerIncludeString(context, c.registerFirst, c.text);
        const CGprogram program = cgCreateProgramFromFile(
            context, CG_SOURCE, (programs + c.file).c_str(), c.profile, "main", nullptr);
        EXPECT_EQ(program, nullptr) << c.file;
        ASSERT_EQ(reported.size(), 1u) << c.file;
        EXPECT_EQ(reported[0].error, c.error) << c.file;
        EXPECT_NE(reported[0].listing.find(c.listingContains), std::string::npos)
            << reported[0].listing;
        reported.clear();
    }
}

TEST_F(CgRuntimeTest, ValuesPersistAcrossBindsProfileSwitchesAndLinking) {
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    const CGprogram green = load("fp_Color.cg", fragment);
    const CGprogram red = load("fp_Color.cg", fragment);
    cgGLSetParameter4f(cgGetNamedParameter(green, "color"), 0, 1, 0, 1);
    cgGLSetParameter4f(cgGetNamedParameter(red, "color"), 1, 0, 0, 1);

    cgGLBindProgram(vp);
    cgGLBindProgram(green);
    cgGLEnableProfile(vertex);
    cgGLEnableProfile(fragment);
    // The window is filled in parts, each after another step: the left half green, then the lower
    // right red, then the upper right green again and last a blue square in the centre.
    drawRect(-1, -1, 0, 1);
    // Another program of the stage, the profiles off and on again: the first keeps its value.
    cgGLBindProgram(red);
    drawRect(0, -1, 1, 0);
    cgGLDisableProfile(fragment);
    cgGLDisableProfile(vertex);
    // Green's colour is not set again here. A black or red upper right quarter would mean that its
    // value was lost to the other program or to the profile switches.
    cgGLBindProgram(green);
    cgGLEnableProfile(fragment);
    cgGLEnableProfile(vertex);
    drawRect(0, 0, 1, 1);
    cgGLDisableProfile(fragment);
    cgGLDisableProfile(vertex);

    // A value set before the program is compiled and linked reaches the linked program.
    cgSetAutoCompile(context, CG_COMPILE_MANUAL);
    const CGprogram blue = create("fp_Color.cg", fragment);
    cgSetAutoCompile(context, CG_COMPILE_IMMEDIATE);
    cgGLSetParameter4f(cgGetNamedParameter(blue, "color"), 0, 0, 1, 1);
    cgGLLoadProgram(blue);
    cgGLBindProgram(blue);
    cgGLEnableProfile(vertex);
    cgGLEnableProfile(fragment);
    drawRect(-0.25f, -0.25f, 0.25f, 0.25f);

    // In a 256 by 144 window the centre square covers x 96 to 160 and y 54 to 90, so the first
    // three points lie outside it and the last in its middle.
    expectPixel(32, 72, kGreen, "values_persist");
    expectPixel(224, 36, kRed, "values_persist");
    expectPixel(224, 108, kGreen, "values_persist");
    expectPixel(128, 72, kBlue, "values_persist");
}

// The fragment program in the bound pipeline.
GLint fragmentProgramInPipeline() {
    // The stages hang on a program pipeline object, so the binding made by glUseProgram would not
    // show them. The result is 0 when the pipeline has no fragment program.
    GLint pipeline = 0, program = 0;
    glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
    glGetProgramPipelineiv(GLuint(pipeline), GL_FRAGMENT_SHADER, &program);
    return program;
}

// Copies of one program (each state loads its own) are compiled once and share the GL program,
// yet each keeps its values: set while another copy is bound, a value waits for its own copy.
TEST_F(CgRuntimeTest, CopiesOfAProgramShareTheCompiledProgramButNotTheirValues) {
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    const CGprogram first = load("fp_Color.cg", fragment);
    const CGprogram second = load("fp_Color.cg", fragment);
    const CGprogram other = load("fp_Textures.cg", fragment);
    cgGLSetParameter4f(cgGetNamedParameter(first, "color"), 0, 1, 0, 1);
    cgGLBindProgram(vp);
    cgGLEnableProfile(vertex);
    cgGLEnableProfile(fragment);

    cgGLBindProgram(second);
    const GLint shared = fragmentProgramInPipeline();
    cgGLSetParameter4f(cgGetNamedParameter(second, "color"), 1, 0, 0, 1);
    // Had this gone straight into the shared GL program, the left half would turn blue instead of
    // red. It has to wait until first is bound again, where it also replaces the green set at the
    // start.
    cgGLSetParameter4f(cgGetNamedParameter(first, "color"), 0, 0, 1, 1); // while second is bound
    drawRect(-1, -1, 0, 1);
    cgGLBindProgram(first);
    EXPECT_EQ(fragmentProgramInPipeline(), shared) << "one compiled program for both copies";
    drawRect(0, -1, 1, 1);
    cgGLBindProgram(other);
    EXPECT_NE(fragmentProgramInPipeline(), shared) << "another text is another program";

    expectPixel(64, 72, kRed, "copies");
    expectPixel(192, 72, kBlue, "copies");
}

// A copy that never set a parameter sees zero, as a program of its own would, not the value
// another copy left in the shared GL program.
TEST_F(CgRuntimeTest, ACopyThatNeverSetAParameterSeesZero) {
    const CGprogram set = load("fp_Color.cg", fragment);
    const CGprogram unset = load("fp_Color.cg", fragment);
    cgGLSetParameter4f(cgGetNamedParameter(set, "color"), 0.25f, 0.5f, 0.75f, 1);
    cgGLEnableProfile(fragment);
    cgGLBindProgram(set);
    // Both copies use this one GL program, so reading its uniform before and after the second bind
    // shows directly what binding does to the stored value.
    const GLuint shared = GLuint(fragmentProgramInPipeline());
    const GLint location = glGetUniformLocation(shared, "color");
    GLfloat value[4] = {};
    glGetUniformfv(shared, location, value);
    // Shows that the value had arrived, without which the zeros below would prove nothing.
    EXPECT_EQ(value[1], 0.5f);
    cgGLBindProgram(unset);
    glGetUniformfv(shared, location, value);
    for (const GLfloat component : value)
        EXPECT_EQ(component, 0.0f);
}

// Setting values, binding copies and asking which parameters are used ask the GL for no
// uniform location: those are looked up once, when a program is linked.
GLint countedLocations = 0;
// GLEW keeps this GL function in a pointer variable, and glGetUniformLocation names that variable.
// The real pointer is kept here so that the counting function can pass calls on and the test can
// put it back.
PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation = nullptr;
GLint GLAPIENTRY countGetUniformLocation(GLuint program, const GLchar* name) {
    ++countedLocations;
    return realGetUniformLocation(program, name);
}

TEST_F(CgRuntimeTest, NoUniformLocationIsLookedUpOnceLinked) {
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    const CGprogram first = load("fp_Color.cg", fragment);
    const CGprogram second = load("fp_Color.cg", fragment);
    const CGprogram textures = load("fp_Textures.cg", fragment);
    // Swapped in after the four programs are loaded, since linking is where lookups are allowed.
    realGetUniformLocation = glGetUniformLocation;
    glGetUniformLocation = countGetUniformLocation;
    countedLocations = 0;
    for (int frame = 0; frame < 3; ++frame) {
        cgGLBindProgram(vp);
        cgGLEnableProfile(vertex);
        cgGLEnableProfile(fragment);
        // The copies take turns on one GL program, so each bind has values to hand over again.
        // Setting the optimised-away uniform is included, and none of this may cause a lookup.
        for (const CGprogram copy : {first, second}) {
            cgGLSetParameter4f(cgGetNamedParameter(copy, "color"), 0, 1, 0, 1);
            cgGLSetParameter1f(cgGetNamedParameter(copy, "unusedWeight"), 2);
            cgGLBindProgram(copy);
            EXPECT_TRUE(cgIsParameterReferenced(cgGetNamedParameter(copy, "color")));
            EXPECT_FALSE(cgIsParameterReferenced(cgGetNamedParameter(copy, "unusedWeight")));
            drawRect(-1, -1, 1, 1);
        }
        cgGLBindProgram(textures);
        cgGLDisableProfile(fragment);
        cgGLDisableProfile(vertex);
    }
    // Put back before the checks, as the pointer is global to the process.
    glGetUniformLocation = realGetUniformLocation;
    EXPECT_EQ(countedLocations, 0);
    expectPixel(64, 72, kGreen, "no_lookups");
}

// In a compile batch, where the GL compiles in parallel, programs are compiled and linked
// without waiting and their status is collected at the end, the first failure raised there
// with its listing; values set meanwhile reach the program. Where the GL does not, a program's
// failure is raised as it is created. Both ways draw the same. A batch inside another (the
// states' inside the program's start-up) leaves the collecting to the outer one's end.
TEST_F(CgRuntimeTest, CompileBatchCollectsEveryStatusWithOrWithoutParallelCompiling) {
    // The GLEW_ names read global flags. Their values are kept so that the loop can switch the
    // extensions off for the runtime, though the GL still has them, and restore them at the end.
    const GLboolean khr = GLEW_KHR_parallel_shader_compile;
    const GLboolean arb = GLEW_ARB_parallel_shader_compile;
    ASSERT_TRUE(khr || arb) << "the tests' GL compiles in parallel";
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    for (const bool parallel : {true, false}) {
        SCOPED_TRACE(parallel ? "parallel" : "one after another");
        __GLEW_KHR_parallel_shader_compile = parallel ? khr : GL_FALSE;
        __GLEW_ARB_parallel_shader_compile = parallel ? arb : GL_FALSE;
        // A text of its own for each way, so that neither finds the other's program compiled.
        const std::string colour = std::string("uniform vec4 color;\n#define GENERATED_COLOR ") +
                                   (parallel ? "color\n" : "(color + vec4(0.0))\n");
        // Adding vec4(0.0) changes the text but not the colour, so the two rounds can expect the
        // same blue.
        cgSetCompilerIncludeString(context, "Generated.glsl", colour.c_str());

        cgGLBeginCompileBatch(context);
        cgGLBeginCompileBatch(context);
        const CGprogram good = load("fp_Generated.cg", fragment);
        cgGLSetParameter4f(cgGetNamedParameter(good, "color"), 0, 0, 1, 1);
        // Just created, not loaded: in the sequential round the handle is null, and loading it
        // would record another error.
        const CGprogram bad = create("fp_SyntaxError.cg", fragment);
        EXPECT_EQ(bad != nullptr, parallel) << "a handle while the status is to come";
        EXPECT_EQ(reported.size(), parallel ? 0u : 1u) << "when the failure is raised";
        cgGLEndCompileBatch(context);
        EXPECT_EQ(reported.size(), parallel ? 0u : 1u) << "the inner batch's end collects nothing";
        // In the parallel round this is where the one error appears; in the sequential round it
        // was raised at creation and nothing may be added. Both arrive at a count of 1.
        cgGLEndCompileBatch(context);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].error, CG_COMPILER_ERROR);
        EXPECT_NE(reported[0].listing.find("fp_SyntaxError.cg:8:"), std::string::npos)
            << reported[0].listing;
        reported.clear();
        if (bad) {
            EXPECT_FALSE(cgIsProgramCompiled(bad));
            EXPECT_EQ(reported.size(), 1u) << "a failed program fails again at every use";
            reported.clear();
        }
        if (parallel) {
            // A name the program lacks may be lacking because the program failed: the
            // compiler's error is the one reported.
            cgGLBeginCompileBatch(context);
            const CGprogram failing = create("fp_SyntaxError.cg", fragment);
            // A null result with no error of its own: the count of one after the batch leaves no
            // room for an invalid-parameter error beside the compiler's.
            EXPECT_EQ(cgGetNamedParameter(failing, "color"), nullptr);
            cgGLEndCompileBatch(context);
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].error, CG_COMPILER_ERROR);
            reported.clear();
        }

        EXPECT_TRUE(cgIsProgramCompiled(good));
        cgGLBindProgram(vp);
        cgGLBindProgram(good);
        cgGLEnableProfile(vertex);
        cgGLEnableProfile(fragment);
        // Removes the first round's blue, which would otherwise satisfy the check in the second.
        glClear(GL_COLOR_BUFFER_BIT);
        drawRect(-1, -1, 1, 1);
        cgGLDisableProfile(fragment);
        cgGLDisableProfile(vertex);
        expectPixel(128, 72, kBlue, parallel ? "batch_parallel" : "batch_sequential");
    }
    __GLEW_KHR_parallel_shader_compile = khr;
    __GLEW_ARB_parallel_shader_compile = arb;
}

// Copies bound in turn, each drawing a third of the window: the GL program holds the values of
// the copy bound last, so a copy bound again after another took the GL program draws with its
// own values, those set while it was bound and those set while it was not.
TEST_F(CgRuntimeTest, ACopyBoundAgainDrawsWithItsOwnValues) {
    struct Step {
        const char* bind;       // "first" or "second"
        const char* setOnFirst; // a colour set on the first copy before the draw, or null
        gltest::Rgba expected;
    };
    struct Case {
        const char* name;
        Step steps[3];
    };
    // In the second case the first copy is changed while second owns the GL program: second must
    // still draw red, and first draws blue on its return. In the third it is changed while bound,
    // which must not leak into second's last draw.
    const Case cases[] = {
        {"first, second, first",
         {{"first", nullptr, kGreen}, {"second", nullptr, kRed}, {"first", nullptr, kGreen}}},
        {"first changed while second is bound",
         {{"first", nullptr, kGreen}, {"second", "blue", kRed}, {"first", nullptr, kBlue}}},
        {"first changed while bound, after second",
         {{"second", nullptr, kRed}, {"first", "blue", kBlue}, {"second", nullptr, kRed}}},
    };
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    for (const Case& c : cases) {
        // New copies for each case, so a blue left over from one cannot turn up in the next.
        const CGprogram first = load("fp_Color.cg", fragment);
        const CGprogram second = load("fp_Color.cg", fragment);
        cgGLSetParameter4f(cgGetNamedParameter(first, "color"), 0, 1, 0, 1);
        cgGLSetParameter4f(cgGetNamedParameter(second, "color"), 1, 0, 0, 1);
        cgGLBindProgram(vp);
        cgGLEnableProfile(vertex);
        cgGLEnableProfile(fragment);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < 3; i++) {
            const Step& step = c.steps[i];
            // The bind comes before the set, so setOnFirst hits a bound copy when the step binds
            // "first" and an unbound one when it binds "second".
            cgGLBindProgram(std::string(step.bind) == "first" ? first : second);
            if (step.setOnFirst)
                cgGLSetParameter4f(cgGetNamedParameter(first, "color"), 0, 0, 1, 1);
            // Step i covers one third of the width: for i = 1 that is -0.33 to 0.33 in clip
            // coordinates. The checks below read the middle of each third, at 1/6, 3/6 and 5/6 of
            // the width.
            drawRect(-1 + 2 * i / 3.0f, -1, -1 + 2 * (i + 1) / 3.0f, 1);
        }
        cgGLDisableProfile(fragment);
        cgGLDisableProfile(vertex);
        for (int i = 0; i < 3; i++)
            expectPixel(gltest::kWidth * (2 * i + 1) / 6, gltest::kHeight / 2, c.steps[i].expected,
                        std::string("rebind-") + std::to_string(i));
        EXPECT_FALSE(HasFailure()) << c.name;
    }
}

TEST_F(CgRuntimeTest, TextureParametersBindOnTheirOwnUnitWithTheSamplersTarget) {
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    const CGprogram fp = load("fp_Textures.cg", fragment);
    // One texel for each sampler, each filling another colour channel, so that the white expected
    // below is found in no single texture.
    const unsigned char redTexel[4] = {255, 0, 0, 255};
    const unsigned char greenTexel[4] = {0, 255, 0, 255};
    const float blueTexel[4] = {0, 0, 1, 1};

    GLuint textures[3];
    glGenTextures(3, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, redTexel);
    // The default minifying filter reads mipmaps; with a single level the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Unit 0 has to be empty again, as the loop below expects to find nothing bound before a
    // parameter is enabled.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_RECTANGLE, textures[1]);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, greenTexel);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    GLuint buffer;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_TEXTURE_BUFFER, buffer);
    glBufferData(GL_TEXTURE_BUFFER, sizeof blueTexel, blueTexel, GL_STATIC_DRAW);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glBindTexture(GL_TEXTURE_BUFFER, textures[2]);
    // A buffer texture has no storage of its own; it reads the four floats from the buffer, which
    // therefore has to live until the draw is done.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer);
    glBindTexture(GL_TEXTURE_BUFFER, 0);

    // Units follow the declaration order: plain, rectangle, texels.
    const struct {
        const char* name;
        GLenum unit;
        GLenum binding;
        GLuint texture;
    } samplers[] = {{"plain", GL_TEXTURE0, GL_TEXTURE_BINDING_2D, textures[0]},
                    {"rectangle", GL_TEXTURE1, GL_TEXTURE_BINDING_RECTANGLE, textures[1]},
                    {"texels", GL_TEXTURE2, GL_TEXTURE_BINDING_BUFFER, textures[2]}};
    // Binding queries answer for the active unit, so the lambda switches to the unit asked about
    // and then back. Without the way back it would itself upset the checks that unit 0 is active.
    const auto boundOn = [](GLenum unit, GLenum binding) {
        GLint active = 0, bound = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(unit);
        glGetIntegerv(binding, &bound);
        glActiveTexture(static_cast<GLenum>(active));
        return static_cast<GLuint>(bound);
    };
    for (const auto& s : samplers) {
        SCOPED_TRACE(s.name);
        const CGparameter param = cgGetNamedParameter(fp, s.name);
        cgGLSetTextureParameter(param, s.texture);
        EXPECT_EQ(boundOn(s.unit, s.binding), 0u) << "tying a texture does not bind it";
        cgGLEnableTextureParameter(param);
        EXPECT_EQ(boundOn(s.unit, s.binding), s.texture);
        // Enabling has to leave unit 0 active, or a later glBindTexture outside the runtime would
        // land on the sampler's unit.
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GL_TEXTURE0);
    }

    cgGLBindProgram(vp);
    cgGLBindProgram(fp);
    cgGLEnableProfile(vertex);
    cgGLEnableProfile(fragment);
    drawRect(-1, -1, 1, 1);
    expectPixel(128, 72, kWhite, "texture_parameters");

    for (const auto& s : samplers) {
        SCOPED_TRACE(s.name);
        cgGLDisableTextureParameter(cgGetNamedParameter(fp, s.name));
        EXPECT_EQ(boundOn(s.unit, s.binding), 0u);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GL_TEXTURE0);
    }
    glDeleteTextures(3, textures);
    glDeleteBuffers(1, &buffer);
}

TEST_F(CgRuntimeTest, StagesThatAreOffFallBackToFixedFunction) {
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    const CGprogram fp = load("fp_Color.cg", fragment);
    cgGLSetParameter4f(cgGetNamedParameter(fp, "color"), 1, 0, 0, 1);
    cgGLBindProgram(vp);
    cgGLBindProgram(fp);
    cgGLEnableProfile(vertex);
    cgGLEnableProfile(fragment);
    // In a window 256 wide each strip of half a clip unit takes 64 pixels: red with both stages,
    // green with the vertex stage alone, blue with none, and the bitmap in the last strip.
    drawRect(-1, -1, -0.5f, 1);

    // Only the vertex stage: the fragments take the fixed-function colour.
    cgGLDisableProfile(fragment);
    glColor3f(0, 1, 0);
    drawRect(-0.5f, -1, 0, 1);

    // No stage at all: plain fixed-function drawing (through the matrices) and glBitmap.
    cgGLDisableProfile(vertex);
    glMatrixMode(GL_MODELVIEW);
    // The shift tells whether the matrices are in use again: with it the rectangle falls on x 128
    // to 192, without it on the green strip.
    glTranslatef(0.5f, 0, 0);
    glColor3f(0, 0, 1);
    drawRect(-0.5f, -1, 0, 1);
    glLoadIdentity();
    const GLubyte square[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The raster position takes the current colour along with it, so the colour for glBitmap has
    // to be set before glRasterPos2f; a change afterwards has no effect on the bitmap.
    glColor3f(1, 1, 1);
    glRasterPos2f(0.5f, 0);
    // Rows are one byte each. With the default alignment of 4 glBitmap would step four bytes a row
    // and read past the end of the array.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(8, 8, 0, 0, 0, 0, square);
    glColor3f(1, 1, 1);

    expectPixel(16, 72, kRed, "fixed_function");
    expectPixel(80, 72, kGreen, "fixed_function");
    expectPixel(144, 40, kBlue, "fixed_function");
    // In a 256 by 144 window the bitmap covers 8 by 8 pixels from (192, 72), so x = 196 lies in it
    // and 220 does not.
    expectPixel(196, 76, kWhite, "fixed_function");
    expectPixel(220, 76, kBlack, "fixed_function");
}

TEST_F(CgRuntimeTest, RasterPositionGoesThroughThePassThroughVertexProgram) {
    glMatrixMode(GL_PROJECTION);
    // Through these matrices the point set below would land near (31, 12) in a 256 by 144 window.
    // The pass-through program does not apply them, so the result shows whether the raster
    // position really went through the program.
    glOrtho(0, 800, 0, 600, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(100, 50, 0);
    glScalef(3, 2, 1);

    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    cgGLBindProgram(vp);
    cgGLEnableProfile(vertex);
    glColor3f(1, 1, 1);
    glRasterPos2f(-0.97f, 0.94f);
    GLfloat position[4];
    GLint valid = GL_FALSE;
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_TRUE(valid);
    // Clip coordinates map to window pixels by (c + 1) / 2 times the size: with 256 by 144 that is
    // 3.84 and 139.68.
    EXPECT_NEAR(position[0], (1 - 0.97f) / 2 * gltest::kWidth, 1e-3);
    EXPECT_NEAR(position[1], (1 + 0.94f) / 2 * gltest::kHeight, 1e-3);

    // glBitmap reads each row from the high bits, so 0xF0 is four set pixels. The bitmap's lower
    // left corner is the raster position rounded down, (3, 139), which puts (5, 141) inside and
    // (5, 138) just below.
    const GLubyte square[4] = {0xF0, 0xF0, 0xF0, 0xF0};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(4, 4, 0, 0, 0, 0, square);
    cgGLDisableProfile(vertex);
    expectPixel(5, 141, kWhite, "raster_position");
    expectPixel(5, 138, kBlack, "raster_position");
}

TEST_F(CgRuntimeTest, GeometryStageExpandsPointsBetweenTheOtherStages) {
    const CGprogram vp = load("vp_PassThrough.cg", vertex);
    const CGprogram gp = load("gp_Square.cg", geometry);
    const CGprogram fp = load("fp_Color.cg", fragment);
    // In a 256 by 144 window the square reaches 32 pixels sideways and 18 up and down from its
    // centre at (64, 72), so the second point checked, (92, 86), is inside it.
    cgGLSetParameter1f(cgGetNamedParameter(gp, "halfSize"), 0.25f);
    cgGLSetParameter4f(cgGetNamedParameter(fp, "color"), 0, 1, 0, 1);
    cgGLBindProgram(vp);
    cgGLBindProgram(gp);
    cgGLBindProgram(fp);
    cgGLEnableProfile(vertex);
    cgGLEnableProfile(geometry);
    cgGLEnableProfile(fragment);
    glBegin(GL_POINTS);
    glVertex2f(-0.5f, 0);
    glEnd();
    // Without the geometry stage the point stays a point.
    cgGLDisableProfile(geometry);
    // In the same window this point lands at x = 192. Four pixels to the right stays black,
    // whereas a geometry stage still active would have covered it.
    glBegin(GL_POINTS);
    glVertex2f(0.5f, 0);
    glEnd();

    expectPixel(64, 72, kGreen, "geometry_stage");
    expectPixel(64 + 28, 72 + 14, kGreen, "geometry_stage");
    expectPixel(192 + 4, 72, kBlack, "geometry_stage");
}

TEST_F(CgRuntimeTest, GeometryProfileCanBeReportedMissing) {
    // The runtime has to read the variable at each query, since its answer changes within one
    // process.
    ASSERT_EQ(setenv("CG_STANDIN_NO_GEOMETRY", "1", 1), 0);
    EXPECT_EQ(cgGLGetLatestProfile(CG_GL_GEOMETRY), CG_PROFILE_UNKNOWN);
    EXPECT_EQ(cgGLGetLatestProfile(CG_GL_VERTEX), vertex);
    EXPECT_EQ(cgGLGetLatestProfile(CG_GL_FRAGMENT), fragment);
    // Unset before the final query, and for the tests that follow, whose SetUp requires a geometry
    // profile.
    unsetenv("CG_STANDIN_NO_GEOMETRY");
    EXPECT_EQ(cgGLGetLatestProfile(CG_GL_GEOMETRY), geometry);
}

} // namespace
