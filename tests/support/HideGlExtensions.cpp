// Preloaded into a program (LD_PRELOAD), makes the GL leave out of its extension list the
// names in HIDDEN_GL_EXTENSIONS (separated by spaces), as a driver may that offers those
// features in its core only. Only the list changes: the features and their entry points stay.
// (Mesa's MESA_EXTENSION_OVERRIDE cannot stand in: naming one of its always-on extensions there
// switches off all of them, point sprites included, which no GL 4.5 may lack.)
#include <GL/gl.h>
#include <GL/glx.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GetIntegerv = void (*)(GLenum, GLint*);
using GetString = const GLubyte* (*)(GLenum);
using GetStringi = const GLubyte* (*)(GLenum, GLuint);
using GetProcAddress = void (*(*)(const GLubyte*))();

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool hidden(const char* name) {
    static const std::set<std::string> names = [] {
        std::set<std::string> result;
        std::istringstream words(
            std::getenv("HIDDEN_GL_EXTENSIONS") ? std::getenv("HIDDEN_GL_EXTENSIONS") : "");
        for (std::string word; words >> word;)
            result.insert(word);
        return result;
    }();
    return names.count(name) > 0;
}

// The GL's list less the hidden names, read once a context is current.
const std::vector<const GLubyte*>& shownExtensions() {
    static std::vector<const GLubyte*> shown;
    if (shown.empty()) {
        GLint count = 0;
        next<GetIntegerv>("glGetIntegerv")(GL_NUM_EXTENSIONS, &count);
        const auto getStringi = reinterpret_cast<GetStringi>(next<GetProcAddress>(
            "glXGetProcAddressARB")(reinterpret_cast<const GLubyte*>("glGetStringi")));
        for (GLint i = 0; i < count; i++) {
            const GLubyte* name = getStringi(GL_EXTENSIONS, GLuint(i));
            if (name && !hidden(reinterpret_cast<const char*>(name)))
                shown.push_back(name);
        }
    }
    return shown;
}

const GLubyte* getStringiShown(GLenum name, GLuint index) {
    if (name != GL_EXTENSIONS)
        return reinterpret_cast<GetStringi>(next<GetProcAddress>("glXGetProcAddressARB")(
            reinterpret_cast<const GLubyte*>("glGetStringi")))(name, index);
    const auto& shown = shownExtensions();
    return index < shown.size() ? shown[index] : nullptr;
}

} // namespace

extern "C" {

void glGetIntegerv(GLenum name, GLint* value) {
    if (name == GL_NUM_EXTENSIONS) {
        *value = GLint(shownExtensions().size());
        return;
    }
    next<GetIntegerv>("glGetIntegerv")(name, value);
}

const GLubyte* glGetString(GLenum name) {
    if (name != GL_EXTENSIONS)
        return next<GetString>("glGetString")(name);
    static std::string list;
    list.clear();
    for (const GLubyte* extension : shownExtensions())
        list += std::string(reinterpret_cast<const char*>(extension)) + " ";
    return reinterpret_cast<const GLubyte*>(list.c_str());
}

// GLEW and the program find glGetStringi (and may find the others) through here.
static void (*procAddress(const char* procName, const char* self))() {
    if (std::strcmp(procName, "glGetStringi") == 0)
        return reinterpret_cast<void (*)()>(getStringiShown);
    if (std::strcmp(procName, "glGetIntegerv") == 0)
        return reinterpret_cast<void (*)()>(glGetIntegerv);
    if (std::strcmp(procName, "glGetString") == 0)
        return reinterpret_cast<void (*)()>(glGetString);
    return next<GetProcAddress>(self)(reinterpret_cast<const GLubyte*>(procName));
}

void (*glXGetProcAddressARB(const GLubyte* procName))() {
    return procAddress(reinterpret_cast<const char*>(procName), "glXGetProcAddressARB");
}

void (*glXGetProcAddress(const GLubyte* procName))() {
    return procAddress(reinterpret_cast<const char*>(procName), "glXGetProcAddress");
}
}
