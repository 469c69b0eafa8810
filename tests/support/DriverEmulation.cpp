#include "DriverEmulation.h"

#include "GlTestEnvironment.h"

#include <GL/freeglut.h>

#include <dlfcn.h>

#include <algorithm>

namespace gltest {
namespace {

DriverQuirks quirks;

// The process's own definitions of GL 1.x entry points below hide the library's; these reach
// the library's.
template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool capsLines() { return quirks.widestLine > 0; }

bool isLineWidthRange(GLenum name) {
    return name == GL_ALIASED_LINE_WIDTH_RANGE || name == GL_SMOOTH_LINE_WIDTH_RANGE;
}

// Locations handed out for uniforms the compiler dropped: far above any real one.
constexpr GLint firstMadeUpLocation = 1 << 24;
GLint nextMadeUpLocation = firstMadeUpLocation;

PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation = nullptr;

GLint GLAPIENTRY getUniformLocationKeepingUnused(GLuint program, const GLchar* name) {
    const GLint location = realGetUniformLocation(program, name);
    return location >= 0 ? location : nextMadeUpLocation++;
}

// A glProgramUniform* entry point that takes the made-up locations to no effect.
template <typename Pointer, Pointer* entry> struct IgnoringMadeUpLocations;

template <typename... Args, void(GLAPIENTRY** entry)(GLuint, GLint, Args...)>
struct IgnoringMadeUpLocations<void(GLAPIENTRY*)(GLuint, GLint, Args...), entry> {
    static inline void(GLAPIENTRY* real)(GLuint, GLint, Args...) = nullptr;

    static void GLAPIENTRY set(GLuint program, GLint location, Args... values) {
        if (location < firstMadeUpLocation)
            real(program, location, values...);
    }

    static void install() {
        real = *entry;
        *entry = set;
    }
};

#define IGNORE_MADE_UP_LOCATIONS(name) IgnoringMadeUpLocations<decltype(name), &name>::install()

void keepUnusedUniforms() {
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

void afterGlewInit() {
    if (quirks.unusedUniformsActive)
        keepUnusedUniforms();
}

} // namespace

void emulateDriver(const DriverQuirks& emulated) {
    quirks = emulated;
    windowOptions.extraDisplayMode = quirks.windowDepthStencil ? GLUT_STENCIL : 0;
    windowOptions.afterGlewInit = afterGlewInit;
}

} // namespace gltest

// Line widths: reported and drawn no wider than the emulated driver's.
extern "C" {

void GLAPIENTRY glLineWidth(GLfloat width) {
    static const auto real = gltest::next<void(GLAPIENTRY*)(GLfloat)>("glLineWidth");
    real(gltest::capsLines() ? std::min(width, gltest::quirks.widestLine) : width);
}

void GLAPIENTRY glGetFloatv(GLenum name, GLfloat* values) {
    static const auto real = gltest::next<void(GLAPIENTRY*)(GLenum, GLfloat*)>("glGetFloatv");
    real(name, values);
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
    if (gltest::capsLines() && gltest::isLineWidthRange(name))
        values[1] = std::min(values[1], GLint(gltest::quirks.widestLine));
}

} // extern "C"
