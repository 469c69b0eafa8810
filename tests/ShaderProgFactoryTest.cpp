/*
 * Drives the shader program factory against the Cg runtime, on success and on failure. Successful
 * loads run in the test process and check that one context is kept and that factory->program
 * follows the latest program. Fatal errors run as death tests, where a child process exits and its
 * stderr is matched. Between the two stands tryLoadProgram, whose failure must leave the factory
 * as it was and the process running.
 */
#include "ShaderProgFactory.h"

#include "GlTestEnvironment.h"

#include <cstdlib>

namespace {

class ShaderProgFactoryTest : public gltest::GlTest {};

const char* const fixtures = "tests/fixtures/programs/";

TEST_F(ShaderProgFactoryTest, CreatesOneContextAndDistinctPrograms) {
    ShaderProgFactory* factory = ShaderProgFactory::getInstance();
    const CGcontext context = cg_Context;
    EXPECT_EQ(ShaderProgFactory::getInstance(), factory);
    EXPECT_EQ(cg_Context, context);
    EXPECT_NE(vertexProfile, CG_PROFILE_UNKNOWN);
    EXPECT_NE(geometryProfile, CG_PROFILE_UNKNOWN);
    EXPECT_NE(fragmentProfile, CG_PROFILE_UNKNOWN);

    // The same file and entry twice must give two handles, so a caller may set parameters on one
    // without sharing the program object with another.
    const CGprogram first = factory->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg", "main", 0);
    const CGprogram second =
        factory->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg", "main", 0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(factory->program, second);

    // createProgram also has to update factory->program, as loadProgram does above.
    const CGprogram manual =
        factory->createProgram("Source/ShaderPrograms/vp_NoTransform.cg", "main", 0);
    EXPECT_EQ(factory->program, manual);
    // Immediate compilation is back: a program loads as before.
    EXPECT_NE(factory->loadProgram(std::string(fixtures) + "fp_TexCoordColour.cg", "main", 2),
              nullptr);
}

// Every runtime error ends the process with 255, the error text and the listing.
TEST_F(ShaderProgFactoryTest, RuntimeErrorsEndTheProcessWithTheListing) {
    struct Case {
        const char* name;
        void (*action)();
        // A regular expression searched for in the child's stderr, so part of the message is
        // enough.
        const char* stderrPattern;
    };
    const Case cases[] = {
        {"missing file",
         [] {
             ShaderProgFactory::getInstance()->loadProgram("Source/ShaderPrograms/vp_None.cg",
                                                           "main", 0);
         },
         "Source/ShaderPrograms/vp_None.cg"},
        {"syntax error",
         [] {
             ShaderProgFactory::getInstance()->loadProgram(
                 "tests/fixtures/programs/fp_SyntaxError.cg", "main", 2);
         },
         "could not be compiled.\n.*fp_SyntaxError.cg:5"},
        {"wrong entry",
         [] {
             ShaderProgFactory::getInstance()->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg",
                                                           "vertexMain", 0);
         },
         "vertexMain"},
        {"undeclared parameter",
         [] {
             // This load is meant to succeed; it is the lookup of a name the program does not
             // declare that must end the process.
             CGprogram program = ShaderProgFactory::getInstance()->loadProgram(
                 "tests/fixtures/programs/vp_Offset.cg", "main", 0);
             cgGetNamedParameter(program, "tornadoPos");
         },
         "tornadoPos"},
        {"null program",
         [] {
             // The factory is requested first so that it exists in the child before the bad bind.
             ShaderProgFactory::getInstance();
             cgGLBindProgram(nullptr);
         },
         "Invalid program handle"},
        {"invalid program handle",
         [] {
             ShaderProgFactory::getInstance();
             // A non-null handle that no load returned, so a mere null check would not catch it.
             cgGLBindProgram(reinterpret_cast<CGprogram>(0x1234));
         },
         "Invalid program handle"},
        {"unknown kind",
         [] {
             // The kinds used elsewhere are 0, 1 and 2; 7 selects no profile.
             ShaderProgFactory::getInstance()->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg",
                                                           "main", 7);
         },
         "Invalid profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The action runs in a child process, so its exit does not stop this loop.
        EXPECT_EXIT(c.action(), ::testing::ExitedWithCode(255), c.stderrPattern);
    }
}

// A program that fails under tryLoadProgram is no fatal error, and the listing still says why,
// inside a compile batch or not; the error handler is back afterwards.
TEST_F(ShaderProgFactoryTest, TryLoadProgramKeepsTheCompilersListing) {
    ShaderProgFactory* factory = ShaderProgFactory::getInstance();
    // A successful load first, so that a failed try has a known program to leave in place.
    const CGprogram before =
        factory->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg", "main", 0);
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "in a compile batch" : "alone");
        if (batch)
            cgGLBeginCompileBatch(cg_Context);
        EXPECT_EQ(factory->tryLoadProgram(std::string(fixtures) + "fp_SyntaxError.cg", "main", 2),
                  nullptr);
        if (batch)
            cgGLEndCompileBatch(cg_Context);
        // Read after the batch has ended, so the listing must outlast it, and copied before
        // further Cg calls.
        const std::string listing = cgGetLastListing(cg_Context);
        EXPECT_NE(listing.find("fp_SyntaxError.cg:5"), std::string::npos) << listing;
        EXPECT_EQ(factory->program, before);
        EXPECT_EQ(cgGetErrorCallback(), errorCallback);
    }
}

TEST_F(ShaderProgFactoryTest, NoGeometryProfileEndsTheProcess) {
    // The variable is set inside the statement, hence only in the child; the other tests keep
    // their geometry profile. The pattern is anchored at both ends, so nothing else may be
    // printed.
    EXPECT_EXIT(
        {
            setenv("CG_STANDIN_NO_GEOMETRY", "1", 1);
            ShaderProgFactory::getInstance();
        },
        ::testing::ExitedWithCode(255), "^Invalid profile type\n$");
}

} // namespace
