/*
 * Stands between the program and its GL in two ways, both steered by the one set of quirks that
 * emulateDriver stores. GL 1.x and GLX functions are redefined at the end of the file under the
 * library's names and forward to the library through next. Newer entry points are reached through
 * GLEW's pointers, which afterGlewInit exchanges for hooks once GLEW has filled them, keeping each
 * old pointer for the hook to call. The emulated GLX list is separate state that can change at any
 * time, and swap interval requests are recorded while it is set.
 */
#include "DriverEmulation.h"

#include "GlTestEnvironment.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <utility>

namespace gltest {
namespace {

// Its members all have constant initialisers, so it is ready before any static initialiser runs,
// and an emulateDriver call made from one in another file is not overwritten later.
DriverQuirks quirks;

// The process's own definitions of GL 1.x entry points below hide the library's; these reach
// the library's.
template <typename Function> Function next(const char* name) {
    // RTLD_NEXT searches only the objects after this one, which finds the library's function; an
    // ordinary lookup could find the definition below, which would then call itself.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool capsLines() { return quirks.widestLine > 0; }

bool isLineWidthRange(GLenum name) {
    return name == GL_ALIASED_LINE_WIDTH_RANGE || name == GL_SMOOTH_LINE_WIDTH_RANGE;
}

// Locations handed out for uniforms the compiler dropped: far above any real one.
constexpr GLint firstMadeUpLocation = 1 << 24;
// Goes up with each query, so asking twice for the same dropped name gives two locations, 16777216
// and then 16777217.
GLint nextMadeUpLocation = firstMadeUpLocation;

PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation = nullptr;

// The GL answers -1 both for a uniform it dropped and for a name the program never declared, so
// either gets a made-up location.
GLint GLAPIENTRY getUniformLocationKeepingUnused(GLuint program, const GLchar* name) {
    const GLint location = realGetUniformLocation(program, name);
    return location >= 0 ? location : nextMadeUpLocation++;
}

// A glProgramUniform* entry point that takes the made-up locations to no effect.
template <typename Pointer, Pointer* entry> struct IgnoringMadeUpLocations;

// Args is deduced from the pointer's type, for instance two GLfloat for __glewProgramUniform2f.
// Since the pointer's address is a template argument too, each entry point has its own `real`,
// even where two share a signature.
template <typename... Args, void(GLAPIENTRY** entry)(GLuint, GLint, Args...)>
struct IgnoringMadeUpLocations<void(GLAPIENTRY*)(GLuint, GLint, Args...), entry> {
    static inline void(GLAPIENTRY* real)(GLuint, GLint, Args...) = nullptr;

    // A location of -1 is below the limit and is passed on; the GL ignores it by its own rule.
    static void GLAPIENTRY set(GLuint program, GLint location, Args... values) {
        if (location < firstMadeUpLocation)
            real(program, location, values...);
    }

    // To be run once for each entry point: a second run would save `set` as its own `real`, and
    // the next call would recurse without end.
    static void install() {
        real = *entry;
        *entry = set;
    }
};

#define IGNORE_MADE_UP_LOCATIONS(name) IgnoringMadeUpLocations<decltype(name), &name>::install()

void keepUnusedUniforms() {
    // GLEW's function names are macros for these pointers, so exchanging them redirects every
    // caller that goes through GLEW. They must already be filled, or null would be saved as the
    // real function.
    realGetUniformLocation = __glewGetUniformLocation;
    __glewGetUniformLocation = getUniformLocationKeepingUnused;
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform1f);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform2f);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform3f);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform4f);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform1i);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform2i);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform3i);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform4i);
    IGNORE_MADE_UP_LOCATIONS(__glewProgramUniform1ui);
}

// Geometry shaders by name, and the real entry points behind the refusing compiler.
std::vector<GLuint> geometryShaders;
PFNGLCREATESHADERPROC realCreateShader = nullptr;
PFNGLSHADERSOURCEPROC realShaderSource = nullptr;

// glShaderSource is given only a shader's name, so its type is noted here, when it is created.
GLuint GLAPIENTRY createShaderNotingGeometry(GLenum type) {
    const GLuint shader = realCreateShader(type);
    if (type == GL_GEOMETRY_SHADER)
        geometryShaders.push_back(shader);
    return shader;
}

// The vertices a geometry shader's source declares it may emit: max_vertices given as a
// number or as a macro defined as one; 0 when not found.
int declaredOutputVertices(const std::string& source) {
    std::smatch match;
    if (!std::regex_search(source, match, std::regex(R"(max_vertices\s*=\s*(\w+))")))
        return 0;
    const std::string value = match[1].str();
    if (std::isdigit(static_cast<unsigned char>(value[0])))
        return std::stoi(value);
    // Only a plain number after the macro's name counts. With `#define N 32`, `max_vertices = N`
    // gives 32; with `#define N (4 * 8)` it gives 0, and the shader is let through.
    if (std::regex_search(source, match, std::regex("#define\\s+" + value + "\\s+(\\d+)")))
        return std::stoi(match[1].str());
    return 0;
}

// A geometry shader over the limit gets an #error after its #version line.
void GLAPIENTRY shaderSourceRefusingLargeOutput(GLuint shader, GLsizei count,
                                                const GLchar* const* strings,
                                                const GLint* lengths) {
    std::string source;
    // As in the GL, a null array of lengths or a negative length means that the string ends at its
    // null character.
    for (GLsizei i = 0; i < count; i++)
        source += lengths && lengths[i] >= 0 ? std::string(strings[i], size_t(lengths[i]))
                                             : std::string(strings[i]);
    const bool geometry =
        std::find(geometryShaders.begin(), geometryShaders.end(), shader) != geometryShaders.end();
    const int vertices = geometry ? declaredOutputVertices(source) : 0;
    // The limit itself is allowed: at 16, a shader declaring 16 passes and one declaring 20 is
    // refused. Other kinds of shader count as 0 and so never exceed it, as this hook is installed
    // only for a limit above 0.
    if (vertices > quirks.geometryVerticesAtMost) {
        // GLSL wants #version before any other directive, so the #error goes on the line after it.
        // Without a #version both searches give npos, and npos + 1 wraps to 0, the start of the
        // text.
        const size_t versionEnd = source.find('\n', source.find("#version"));
        source.insert(versionEnd + 1, "#error emulated driver: more than " +
                                          std::to_string(quirks.geometryVerticesAtMost) +
                                          " output vertices\n");
    }
    const GLchar* text = source.c_str();
    realShaderSource(shader, 1, &text, nullptr);
}

void refuseLargeGeometryOutput() {
    realCreateShader = __glewCreateShader;
    __glewCreateShader = createShaderNotingGeometry;
    realShaderSource = __glewShaderSource;
    __glewShaderSource = shaderSourceRefusingLargeOutput;
}

// Vertex shaders' sources, the fixed-function-fragment variants of the programs linked from
// them, and what each pipeline was asked to hold.
std::map<GLuint, std::string> vertexSources;
std::map<GLuint, GLuint> fixedFragmentVariants; // program -> its variant
struct PipelineStages {
    // 0 stands for no program, which for the fragment stage means fixed function.
    GLuint vertex = 0, fragment = 0;
};
std::map<GLuint, PipelineStages> pipelines;
PFNGLSHADERSOURCEPROC realShaderSourceForVariants = nullptr;
PFNGLLINKPROGRAMPROC realLinkProgram = nullptr;
PFNGLUSEPROGRAMSTAGESPROC realUseProgramStages = nullptr;

std::string joined(GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    std::string source;
    for (GLsizei i = 0; i < count; i++)
        source += lengths && lengths[i] >= 0 ? std::string(strings[i], size_t(lengths[i]))
                                             : std::string(strings[i]);
    return source;
}

void GLAPIENTRY shaderSourceNotingVertex(GLuint shader, GLsizei count, const GLchar* const* strings,
                                         const GLint* lengths) {
    GLint type = 0;
    glGetShaderiv(shader, GL_SHADER_TYPE, &type);
    if (type == GL_VERTEX_SHADER)
        vertexSources[shader] = joined(count, strings, lengths);
    realShaderSourceForVariants(shader, count, strings, lengths);
}

// The variant's source, or an empty text where the program is invariant or its position is
// not the product this driver reorders.
std::string reorderedPositions(const std::string& source) {
    // Tested before the product, so a program that declares its position invariant gets no variant
    // whatever its formula.
    if (std::regex_search(source, std::regex(R"(invariant\s+(vec4\s+)?gl_Position\b)")))
        return "";
    static const std::regex product(
        R"(gl_Position\s*=\s*gl_ModelViewProjectionMatrix\s*\*\s*gl_Vertex\s*;)");
    if (!std::regex_search(source, product))
        return "";
    // Both forms are equal in exact arithmetic, but they round at different steps, so the depths
    // can differ in their last bits.
    return std::regex_replace(
        source, product, "gl_Position = gl_ProjectionMatrix * (gl_ModelViewMatrix * gl_Vertex);");
}

// Whether the program takes values of its own (other than the GL's built-in state), which its
// variant, a program of its own, would not get.
bool hasOwnUniforms(GLuint program) {
    // Active uniforms are known only after a successful link, so the caller tests the link status
    // first. The prefix gl_ is reserved for the GL's built-in names.
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; i++) {
        GLchar name[256];
        GLint size;
        GLenum type;
        glGetActiveUniform(program, GLuint(i), sizeof name, nullptr, &size, &type, name);
        if (std::string(name).rfind("gl_", 0) != 0)
            return true;
    }
    return false;
}

void GLAPIENTRY linkProgramWithVariant(GLuint program) {
    realLinkProgram(program);
    GLint linked = GL_FALSE, separable = GL_FALSE, captured = 0, shaderCount = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glGetProgramiv(program, GL_PROGRAM_SEPARABLE, &separable);
    glGetProgramiv(program, GL_TRANSFORM_FEEDBACK_VARYINGS, &captured);
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &shaderCount);
    // A variant is made only where it can stand in for the program: a separable one, linked from a
    // single shader, that captures no transform feedback and needs no values set from outside.
    if (!linked || !separable || captured > 0 || shaderCount != 1 || hasOwnUniforms(program))
        return;
    GLuint shader = 0;
    glGetAttachedShaders(program, 1, nullptr, &shader);
    const auto source = vertexSources.find(shader);
    if (source == vertexSources.end())
        return;
    const std::string variantSource = reorderedPositions(source->second);
    if (variantSource.empty())
        return;
    const GLuint variantShader = glCreateShader(GL_VERTEX_SHADER);
    const GLchar* text = variantSource.c_str();
    // The saved entry points are called for the variant, here and at its link, so that its source
    // is not noted and it does not get a variant in turn.
    realShaderSourceForVariants(variantShader, 1, &text, nullptr);
    glCompileShader(variantShader);
    const GLuint variant = glCreateProgram();
    // Has to be set before the link, which is when the GL reads it; a program that is not
    // separable cannot serve a pipeline stage.
    glProgramParameteri(variant, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glAttachShader(variant, variantShader);
    realLinkProgram(variant);
    // The shader is still attached, so this only marks it, and it goes when the variant program is
    // deleted.
    glDeleteShader(variantShader);
    glGetProgramiv(variant, GL_LINK_STATUS, &linked);
    if (linked)
        fixedFragmentVariants[program] = variant;
    else
        glDeleteProgram(variant);
}

// The pipeline gets the stages asked for; its vertex stage runs the variant while its
// fragment stage is fixed function.
void GLAPIENTRY useProgramStagesWithVariant(GLuint pipeline, GLbitfield stages, GLuint program) {
    PipelineStages& asked = pipelines[pipeline];
    if (stages & GL_VERTEX_SHADER_BIT)
        asked.vertex = program;
    if (stages & GL_FRAGMENT_SHADER_BIT)
        asked.fragment = program;
    realUseProgramStages(pipeline, stages, program);
    // Looked up on every call, because a change of the fragment stage alone also decides which
    // vertex program runs. With vertex program 7 and no fragment program the variant runs; when
    // fragment program 9 is added, 7 itself is put back.
    const auto variant = fixedFragmentVariants.find(asked.vertex);
    if (variant != fixedFragmentVariants.end())
        realUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT,
                             asked.fragment ? asked.vertex : variant->second);
}

void varyPositionsWithoutFragmentStage() {
    // If a geometry limit is emulated too, the pointer saved here is already the refusing hook,
    // and the two work in a chain. That is why this hook keeps its own saved pointer: sharing
    // realShaderSource would make the refusing hook call itself.
    realShaderSourceForVariants = __glewShaderSource;
    __glewShaderSource = shaderSourceNotingVertex;
    realLinkProgram = __glewLinkProgram;
    __glewLinkProgram = linkProgramWithVariant;
    realUseProgramStages = __glewUseProgramStages;
    __glewUseProgramStages = useProgramStagesWithVariant;
}

// Only the pointer is kept, so the caller's string must live as long as the list is in use.
const char* glxExtensions = nullptr;
std::vector<SwapIntervalRequest> swapIntervalRequests;

void recordSwapIntervalExt(Display*, GLXDrawable, int interval) {
    swapIntervalRequests.push_back({"glXSwapIntervalEXT", interval});
}

// Returns 0, which in this extension means success.
int recordSwapIntervalMesa(unsigned interval) {
    swapIntervalRequests.push_back({"glXSwapIntervalMESA", int(interval)});
    return 0;
}

void afterGlewInit() {
    if (quirks.unusedUniformsActive)
        keepUnusedUniforms();
    if (quirks.geometryVerticesAtMost > 0)
        refuseLargeGeometryOutput();
    if (quirks.positionsVaryWithoutFragmentStage)
        varyPositionsWithoutFragmentStage();
}

} // namespace

void emulateGlxExtensions(const char* extensions) { glxExtensions = extensions; }

std::vector<SwapIntervalRequest> takeSwapIntervalRequests() {
    return std::exchange(swapIntervalRequests, {});
}

// The line width cap is read at each call and holds from here on; the other quirks work through
// windowOptions and need a window opened afterwards.
void emulateDriver(const DriverQuirks& emulated) {
    quirks = emulated;
    windowOptions.extraDisplayMode = quirks.windowDepthStencil ? GLUT_STENCIL : 0;
    windowOptions.afterGlewInit = afterGlewInit;
}

} // namespace gltest

// Line widths: reported and drawn no wider than the emulated driver's.
extern "C" {

// Having the library's name and C linkage, this is what the program's own calls bind to. The real
// function is looked up once, at the first call. Under a cap of 7.375 a width of 12 is drawn as
// 7.375, and 3 stays 3.
void GLAPIENTRY glLineWidth(GLfloat width) {
    static const auto real = gltest::next<void(GLAPIENTRY*)(GLfloat)>("glLineWidth");
    real(gltest::capsLines() ? std::min(width, gltest::quirks.widestLine) : width);
}

void GLAPIENTRY glGetFloatv(GLenum name, GLfloat* values) {
    static const auto real = gltest::next<void(GLAPIENTRY*)(GLenum, GLfloat*)>("glGetFloatv");
    real(name, values);
    // A range is two values, smallest then largest, so only the second is capped.
    if (gltest::capsLines() && gltest::isLineWidthRange(name))
        values[1] = std::min(values[1], gltest::quirks.widestLine);
}

void GLAPIENTRY glGetDoublev(GLenum name, GLdouble* values) {
    static const auto real = gltest::next<void(GLAPIENTRY*)(GLenum, GLdouble*)>("glGetDoublev");
    real(name, values);
    if (gltest::capsLines() && gltest::isLineWidthRange(name))
        values[1] = std::min(values[1], GLdouble(gltest::quirks.widestLine));
}

void GLAPIENTRY glGetIntegerv(GLenum name, GLint* values) {
    static const auto real = gltest::next<void(GLAPIENTRY*)(GLenum, GLint*)>("glGetIntegerv");
    real(name, values);
    // The cap is cut to a whole number here, so 7.375 is reported as 7.
    if (gltest::capsLines() && gltest::isLineWidthRange(name))
        values[1] = std::min(values[1], GLint(gltest::quirks.widestLine));
}

// The GLX extension list, and the swap-control functions behind it.
const char* glXQueryExtensionsString(Display* display, int screen) {
    static const auto real =
        gltest::next<const char* (*)(Display*, int)>("glXQueryExtensionsString");
    return gltest::glxExtensions ? gltest::glxExtensions : real(display, screen);
}

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
    static const auto real =
        gltest::next<__GLXextFuncPtr (*)(const GLubyte*)>("glXGetProcAddressARB");
    // While a list is emulated both functions are handed out whichever of them it names. A program
    // that picks the wrong one is not stopped here, but the name in the record shows it.
    if (gltest::glxExtensions) {
        const std::string function = reinterpret_cast<const char*>(name);
        if (function == "glXSwapIntervalEXT")
            return reinterpret_cast<__GLXextFuncPtr>(gltest::recordSwapIntervalExt);
        if (function == "glXSwapIntervalMESA")
            return reinterpret_cast<__GLXextFuncPtr>(gltest::recordSwapIntervalMesa);
    }
    // Other names still resolve to the real functions, so the rest of the GL keeps working under
    // an emulated list.
    return real(name);
}

} // extern "C"
