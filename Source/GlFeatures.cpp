/*
 * Loads the GL's entry points and finds out whether this GL can run the demonstration, with a
 * sentence for the user if it can't. loadGlEntryPoints must come first, in a current context,
 * because the other checks read the pointers and flags it fills. glShortfall then asks for the
 * version, the profile and the shading language, and after those goes through a table of features,
 * each with the versions or extensions that offer it and the functions it needs. The first
 * shortfall found is the one reported.
 */
#include "GlFeatures.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <utility>

bool glListsExtension(const char* name) {
    // A GLEW function pointer, null until glewInit has loaded it and on a GL older than 3.0. Where
    // it exists the names are read one by one, since a core profile no longer accepts
    // GL_EXTENSIONS in glGetString.
    if (glGetStringi) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; i++) {
            const GLubyte* listed = glGetStringi(GL_EXTENSIONS, GLuint(i));
            if (listed && std::strcmp(reinterpret_cast<const char*>(listed), name) == 0)
                return true;
        }
        return false;
    }
    // Before GL 3.0 the list is one string of names separated by spaces.
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const size_t length = std::strlen(name);
    // Only a whole name counts: GL_EXT_texture is also found at the start of GL_EXT_texture3D, but
    // the 3 after it rules that match out and the search goes on behind it. A null list ends the
    // loop at once.
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

bool loadGlEntryPoints() {
    // Has to be set before glewInit, which reads it while loading.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
        return false;
    // GLEW's experimental mode reports every extension whose entry points load as present,
    // listed or not (Mesa hands out entry points of extensions a driver does not offer). The
    // extensions the program chooses by keep their true answer.
    const std::pair<GLboolean*, const char*> chosenByName[] = {
        {&__GLEW_KHR_debug, "GL_KHR_debug"},
        {&__GLEW_KHR_parallel_shader_compile, "GL_KHR_parallel_shader_compile"},
        {&__GLEW_ARB_parallel_shader_compile, "GL_ARB_parallel_shader_compile"},
        {&__GLEW_ARB_timer_query, "GL_ARB_timer_query"},
        {&__GLEW_ARB_separate_shader_objects, "GL_ARB_separate_shader_objects"},
        {&__GLEW_ARB_geometry_shader4, "GL_ARB_geometry_shader4"},
    };
    // The flags are the variables behind GLEW's own macros, so later tests such as GLEW_KHR_debug
    // see the corrected answer. The && can only clear a flag: an extension that is listed but
    // whose entry points did not load stays off.
    for (const auto& [flag, name] : chosenByName)
        *flag = *flag && glListsExtension(name);
    return true;
}

// Packs a version as major * 100 + minor and ignores what follows: "4.6.0" gives 406 and a shading
// language of "4.60" gives 460. The two kinds therefore need different thresholds, 402 and 420 for
// what reads as 4.2 and 4.20. Null, or text that does not begin with a number pair, gives 0 and so
// fails every minimum.
int glVersionNumber(const unsigned char* text) {
    int major = 0, minor = 0;
    if (!text || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2)
        return 0;
    return major * 100 + minor;
}

// The reverse of glVersionNumber. The shading language writes its minor version with two digits,
// so 105 becomes "1.05" with twoDigitMinor and "1.5" without.
static std::string versionText(int number, bool twoDigitMinor) {
    char text[16];
    std::snprintf(text, sizeof text, twoDigitMinor ? "%d.%02d" : "%d.%d", number / 100,
                  number % 100);
    return text;
}

std::string glVersionShortfall() {
    const int gl = glVersionNumber(glGetString(GL_VERSION));
    // Checked before the profile, because GL_CONTEXT_PROFILE_MASK is only known from GL 3.2 on; an
    // older GL has returned by the time it is queried.
    if (gl < 402)
        return "This OpenGL is " + versionText(gl, false) +
               "; the demonstration needs 4.2 or later.";
    // The programs use the fixed-function built-ins: a core profile has none.
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // A mask of 0 names no profile at all and is let through; only a context that reports a
    // profile without the compatibility bit is turned down.
    if (profile != 0 && !(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT))
        return "This OpenGL " + versionText(gl, false) +
               " has a core profile only; the demonstration needs a compatibility profile.";
    const int glsl = glVersionNumber(glGetString(GL_SHADING_LANGUAGE_VERSION));
    if (glsl < 420)
        return "This OpenGL's shading language is " + versionText(glsl, true) +
               "; the demonstration needs 4.20 or later.";
    return "";
}

// A core entry point, by its name as the GL specification gives it.
#define ENTRY(function)                                                                            \
    GlFeature::EntryPoint { #function, function != nullptr }

// Run it after loadGlEntryPoints, as ENTRY compares the loaded pointers with null. The # in ENTRY
// keeps the name as written, such as glGenBuffers, while the comparison uses the GLEW pointer that
// this name expands to. An empty list of entry points means that the offer alone decides. The
// order of the table is the order in which shortfalls are reported.
std::vector<GlFeature> glFeatures() {
    // GL 4.2, the floor glVersionShortfall checks first, has every one of these in its core:
    // the extensions only matter to a GL that reports an older version. Where an extension
    // offers a feature under suffixed names only (GL_EXT_texture_buffer_object's
    // glTexBufferEXT), such a GL lacks the core entry point and is told so by its name.
    return {
        {"buffer objects",
         "GL 1.5 or GL_ARB_vertex_buffer_object",
         GLEW_VERSION_1_5 || glListsExtension("GL_ARB_vertex_buffer_object"),
         {ENTRY(glGenBuffers), ENTRY(glBindBuffer), ENTRY(glBufferData), ENTRY(glGetBufferSubData),
          ENTRY(glIsBuffer), ENTRY(glDeleteBuffers)}},
        {"queries",
         "GL 1.5 or GL_ARB_occlusion_query",
         GLEW_VERSION_1_5 || glListsExtension("GL_ARB_occlusion_query"),
         {ENTRY(glGenQueries), ENTRY(glBeginQuery), ENTRY(glEndQuery), ENTRY(glGetQueryiv),
          ENTRY(glGetQueryObjectiv), ENTRY(glDeleteQueries)}},
        {"texture units",
         "GL 1.3 or GL_ARB_multitexture",
         GLEW_VERSION_1_3 || glListsExtension("GL_ARB_multitexture"),
         {ENTRY(glActiveTexture)}},
        {"range drawing", "GL 1.2", bool(GLEW_VERSION_1_2), {ENTRY(glDrawRangeElements)}},
        {"shader programs",
         "GL 2.0",
         bool(GLEW_VERSION_2_0),
         {ENTRY(glCreateShader), ENTRY(glShaderSource), ENTRY(glCompileShader),
          ENTRY(glGetShaderiv), ENTRY(glGetShaderInfoLog), ENTRY(glDeleteShader),
          ENTRY(glCreateProgram), ENTRY(glAttachShader), ENTRY(glDetachShader),
          ENTRY(glLinkProgram), ENTRY(glGetProgramiv), ENTRY(glGetProgramInfoLog),
          ENTRY(glGetUniformLocation), ENTRY(glDeleteProgram)}},
        {"draw buffers",
         "GL 2.0 or GL_ARB_draw_buffers",
         GLEW_VERSION_2_0 || glListsExtension("GL_ARB_draw_buffers"),
         {ENTRY(glDrawBuffers)}},
        {"point sprites",
         "GL 2.0 or GL_ARB_point_sprite",
         GLEW_VERSION_2_0 || glListsExtension("GL_ARB_point_sprite"),
         {}},
        {"float textures",
         "GL 3.0 or GL_ARB_texture_float",
         GLEW_VERSION_3_0 || glListsExtension("GL_ARB_texture_float"),
         {}},
        {"rectangle textures",
         "GL 3.1 or GL_ARB_texture_rectangle",
         GLEW_VERSION_3_1 || glListsExtension("GL_ARB_texture_rectangle"),
         {}},
        {"framebuffer objects",
         "GL 3.0 or GL_ARB_framebuffer_object",
         GLEW_VERSION_3_0 || glListsExtension("GL_ARB_framebuffer_object"),
         {ENTRY(glGenFramebuffers), ENTRY(glBindFramebuffer), ENTRY(glFramebufferTexture2D),
          ENTRY(glFramebufferRenderbuffer), ENTRY(glCheckFramebufferStatus),
          ENTRY(glDeleteFramebuffers), ENTRY(glGenRenderbuffers), ENTRY(glBindRenderbuffer),
          ENTRY(glRenderbufferStorage), ENTRY(glDeleteRenderbuffers), ENTRY(glGenerateMipmap)}},
        {"texture buffers",
         "GL 3.1, GL_ARB_texture_buffer_object or GL_EXT_texture_buffer_object",
         GLEW_VERSION_3_1 || glListsExtension("GL_ARB_texture_buffer_object") ||
             glListsExtension("GL_EXT_texture_buffer_object"),
         {ENTRY(glTexBuffer)}},
        {"transform feedback",
         "GL 3.0 or GL_EXT_transform_feedback",
         GLEW_VERSION_3_0 || glListsExtension("GL_EXT_transform_feedback"),
         {ENTRY(glTransformFeedbackVaryings), ENTRY(glBindBufferBase),
          ENTRY(glBeginTransformFeedback), ENTRY(glEndTransformFeedback)}},
        {"instanced drawing",
         "GL 3.1 or GL_ARB_draw_instanced",
         GLEW_VERSION_3_1 || glListsExtension("GL_ARB_draw_instanced"),
         {ENTRY(glDrawElementsInstanced)}},
        {"separable programs",
         "GL 4.1 or GL_ARB_separate_shader_objects",
         GLEW_VERSION_4_1 || glListsExtension("GL_ARB_separate_shader_objects"),
         {ENTRY(glProgramParameteri), ENTRY(glGenProgramPipelines), ENTRY(glBindProgramPipeline),
          ENTRY(glUseProgramStages), ENTRY(glProgramUniform1i), ENTRY(glProgramUniform2i),
          ENTRY(glProgramUniform3i), ENTRY(glProgramUniform4i), ENTRY(glProgramUniform1ui),
          ENTRY(glProgramUniform1f), ENTRY(glProgramUniform2f), ENTRY(glProgramUniform3f),
          ENTRY(glProgramUniform4f)}},
    };
}

#undef ENTRY

std::string missingGlFeature(const std::vector<GlFeature>& features) {
    const std::string needs = ", which the demonstration needs.";
    for (const GlFeature& feature : features) {
        // Names the feature and what would offer it: "This OpenGL lacks draw buffers (GL 2.0 or
        // GL_ARB_draw_buffers), which the demonstration needs."
        if (!feature.offered)
            return std::string("This OpenGL lacks ") + feature.name + " (" + feature.offeredBy +
                   ")" + needs;
        // A feature may be offered and still lack a function that failed to load. The function is
        // then named, with its feature in brackets: "This OpenGL lacks glDrawBuffers (draw
        // buffers), which the demonstration needs."
        for (const GlFeature::EntryPoint& entryPoint : feature.entryPoints)
            if (!entryPoint.loaded)
                return std::string("This OpenGL lacks ") + entryPoint.name + " (" + feature.name +
                       ")" + needs;
    }
    return "";
}

// The version goes first because an old GL would lack many features at once, and its version tells
// the user more than the first function missing. The table is built only when the version check
// has found nothing.
std::string glShortfall() {
    const std::string shortfall = glVersionShortfall();
    return shortfall.empty() ? missingGlFeature(glFeatures()) : shortfall;
}
