#include "GlDebugOutput.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

void reportGlMessages() {
    if (!(GLEW_VERSION_4_3 || GLEW_KHR_debug))
        return;
    // On in a debug context from the start, off in any other; asked for either way.
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(reportGlMessage, nullptr);
    // Warnings of low severity are off until asked for.
    for (const GLenum type : {GL_DEBUG_TYPE_PERFORMANCE, GL_DEBUG_TYPE_PORTABILITY})
        glDebugMessageControl(GL_DONT_CARE, type, GL_DONT_CARE, 0, nullptr, GL_TRUE);
}

void GLAPIENTRY reportGlMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei length,
                                const GLchar* message, const void*) {
    const char* kind = nullptr;
    switch (type) {
    case GL_DEBUG_TYPE_ERROR:
        fprintf(stderr, "GL error: %s\n", message);
        return;
    case GL_DEBUG_TYPE_PERFORMANCE:
        kind = "performance";
        break;
    case GL_DEBUG_TYPE_PORTABILITY:
        kind = "portability";
        break;
    default:
        return;
    }
    // A warning comes again at every draw that meets it: once says enough.
    static std::set<std::pair<GLenum, std::string>> reported;
    const std::string text = length >= 0 ? std::string(message, size_t(length)) : message;
    // The insertion succeeds only for a new pair of type and text.
    if (reported.insert({type, text}).second)
        fprintf(stderr, "GL %s warning: %s\n", kind, text.c_str());
}
