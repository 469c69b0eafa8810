// The start-up check of what the program needs of the GL, shared by the demo and the
// benchmark: a feature counts when the GL's version has it in its core or the GL lists its
// extension, and a missing entry point is named by its own name.
#include "GlFeatures.h"
#include "GlTestEnvironment.h"

#include <cstdlib>
#include <sstream>

namespace {

using gltest::GlTest;

TEST(GlFeaturesCheck, NamesTheFirstFeatureNotOfferedOrEntryPointNotLoaded) {
    const GlFeature fbo = {"framebuffer objects",
                           "GL 3.0 or GL_ARB_framebuffer_object",
                           true,
                           {{"glGenFramebuffers", true}, {"glBindFramebuffer", true}}};
    GlFeature fboWithoutBind = fbo;
    fboWithoutBind.entryPoints[1].loaded = false;
    GlFeature fboNotOffered = fboWithoutBind;
    fboNotOffered.offered = false;
    const GlFeature sso = {"separable programs",
                           "GL 4.1 or GL_ARB_separate_shader_objects",
                           true,
                           {{"glUseProgramStages", false}}};
    const GlFeature sprites = {"point sprites", "GL 2.0 or GL_ARB_point_sprite", false, {}};
    struct Case {
        std::vector<GlFeature> features;
        std::string line;
    };
    const Case cases[] = {
        {{}, ""},
        {{fbo}, ""},
        {{fbo, sso},
         "This OpenGL lacks glUseProgramStages (separable programs), which the demonstration "
         "needs."},
        {{fboWithoutBind, sso},
         "This OpenGL lacks glBindFramebuffer (framebuffer objects), which the demonstration "
         "needs."},
        // Not offered at all: the feature and where it comes from, not its entry points.
        {{fbo, fboNotOffered, sso},
         "This OpenGL lacks framebuffer objects (GL 3.0 or GL_ARB_framebuffer_object), which "
         "the demonstration needs."},
        {{sprites, sso},
         "This OpenGL lacks point sprites (GL 2.0 or GL_ARB_point_sprite), which the "
         "demonstration needs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(missingGlFeature(c.features), c.line);
    }
}

// Run again with extensions hidden (HIDDEN_GL_EXTENSIONS, support/HideGlExtensions.cpp) from a
// GL whose version has them in its core: it still has everything, and the extension flags say what
// it lists.
TEST_F(GlTest, ThisGlHasEverythingTheProgramCalls) {
    EXPECT_EQ(glShortfall(), "");
    for (const GlFeature& feature : glFeatures()) {
        EXPECT_TRUE(feature.offered) << feature.name;
        for (const GlFeature::EntryPoint& entryPoint : feature.entryPoints)
            EXPECT_TRUE(entryPoint.loaded) << entryPoint.name;
    }
}

TEST_F(GlTest, ExtensionsHiddenByTheEnvironmentAreNotListedNorFlagged) {
    const char* names = std::getenv("HIDDEN_GL_EXTENSIONS");
    if (!names)
        GTEST_SKIP() << "no extension is hidden (HIDDEN_GL_EXTENSIONS is not set)";
    std::istringstream words(names);
    int hidden = 0;
    for (std::string name; words >> name; hidden++)
        EXPECT_FALSE(glListsExtension(name.c_str())) << name;
    EXPECT_GT(hidden, 0);
    // GLEW, told to load every entry point it finds, reports these as present whenever their
    // entry points load; the program chooses by them.
    const std::pair<GLboolean, const char*> flags[] = {
        {GLEW_KHR_debug, "GL_KHR_debug"},
        {GLEW_KHR_parallel_shader_compile, "GL_KHR_parallel_shader_compile"},
        {GLEW_ARB_parallel_shader_compile, "GL_ARB_parallel_shader_compile"},
        {GLEW_ARB_timer_query, "GL_ARB_timer_query"},
        {GLEW_ARB_separate_shader_objects, "GL_ARB_separate_shader_objects"},
        {GLEW_ARB_geometry_shader4, "GL_ARB_geometry_shader4"},
    };
    for (const auto& [flag, name] : flags)
        EXPECT_EQ(bool(flag), glListsExtension(name)) << name;
}

// A GL that lists a feature but lacks one of its entry points is told so by that entry point's
// name, not by another feature's.
TEST_F(GlTest, NamesAMissingEntryPointByItsOwnName) {
    struct Case {
        void** entryPoint;
        const char* name;
        const char* feature;
    };
    const Case cases[] = {
        {reinterpret_cast<void**>(&__glewUseProgramStages), "glUseProgramStages",
         "separable programs"},
        {reinterpret_cast<void**>(&__glewProgramUniform4f), "glProgramUniform4f",
         "separable programs"},
        {reinterpret_cast<void**>(&__glewBindFramebuffer), "glBindFramebuffer",
         "framebuffer objects"},
        {reinterpret_cast<void**>(&__glewGenerateMipmap), "glGenerateMipmap",
         "framebuffer objects"},
        {reinterpret_cast<void**>(&__glewTexBuffer), "glTexBuffer", "texture buffers"},
        {reinterpret_cast<void**>(&__glewBeginTransformFeedback), "glBeginTransformFeedback",
         "transform feedback"},
        {reinterpret_cast<void**>(&__glewDrawElementsInstanced), "glDrawElementsInstanced",
         "instanced drawing"},
        {reinterpret_cast<void**>(&__glewGetBufferSubData), "glGetBufferSubData", "buffer objects"},
    };
    for (const Case& c : cases) {
        void* const loaded = *c.entryPoint;
        *c.entryPoint = nullptr;
        EXPECT_EQ(glShortfall(), std::string("This OpenGL lacks ") + c.name + " (" + c.feature +
                                     "), which the demonstration needs.");
        *c.entryPoint = loaded;
    }
    EXPECT_EQ(glShortfall(), "");
}

} // namespace
