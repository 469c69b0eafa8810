#include "GlTestEnvironment.h"

#include <GL/freeglut.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "GlFeatures.h"
#include "glext/TransformFeedbackNV.h"

namespace gltest {
namespace {

std::vector<std::string> glErrors;
bool skippedEverything = false;

// GL errors, and other messages of high severity but the compiler's: a program that does not
// compile is no GL error, and the shader runtime reports it with its listing.
void GLAPIENTRY onDebugMessage(GLenum source, GLenum type, GLuint, GLenum severity, GLsizei,
                               const GLchar* message, const void*) {
    if (source != GL_DEBUG_SOURCE_SHADER_COMPILER &&
        (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH))
        glErrors.emplace_back(message);
}

void noDisplay() {}

// The GL implementations a test process can run on (SHADING_TEST_GL names one; tests/
// CMakeLists.txt registers the GL tests once for each): what Mesa is told, the renderer it must
// then report, and what must be installed for it.
struct Implementation {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* renderer; // GL_RENDERER starts with it
    const char* needs;    // a file that the package below installs, or null
    const char* package;
};

const std::vector<Implementation>& implementations() {
    static const std::vector<Implementation> list = {
        {"llvmpipe", {}, "llvmpipe", nullptr, nullptr},
        // GL translated into Vulkan, run on the CPU by lavapipe.
        {"zink",
         {{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"GALLIUM_DRIVER", "zink"}},
         "zink",
         "/usr/share/vulkan/icd.d",
         "mesa-vulkan-drivers"},
        // Mesa's other rasteriser and sampler, a GL 3.3: told to be the oldest GL we run on.
        {"softpipe",
         {{"GALLIUM_DRIVER", "softpipe"},
          {"MESA_GL_VERSION_OVERRIDE", "4.2COMPAT"},
          {"MESA_GLSL_VERSION_OVERRIDE", "420"}},
         "softpipe",
         nullptr,
         nullptr},
    };
    return list;
}

const Implementation* chosenImplementation() {
    const char* name = std::getenv("SHADING_TEST_GL");
    for (const Implementation& implementation : implementations())
        if (std::strcmp(implementation.name, name && *name ? name : "llvmpipe") == 0)
            return &implementation;
    return nullptr;
}

// Whether lavapipe's Vulkan driver is installed: its manifest, lvp_icd.<arch>.json.
bool hasLavapipe(const char* folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind("lvp_icd.", 0) == 0)
            return true;
    return false;
}

// The Vulkan driver's window-system code wants a runtime folder and writes an error line on
// standard error without one, which the death tests would take for the program's own output. A
// private one of the test processes' own, when the session gives none.
void provideRuntimeFolder() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given && *given)
        return;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("shading-tests-runtime-" + std::to_string(getuid()));
    mkdir(folder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const Implementation* implementation = chosenImplementation();
        ASSERT_NE(implementation, nullptr)
            << "SHADING_TEST_GL names no GL implementation: " << std::getenv("SHADING_TEST_GL");
        skippedEverything = true; // until the window is up on the right GL
        if (implementation->needs && !hasLavapipe(implementation->needs))
            GTEST_SKIP() << "no test runs on " << implementation->name << ": "
                         << implementation->package << " is not installed";
        // Before the display is opened: Mesa reads them when it loads its driver.
        for (const auto& [variable, value] : implementation->environment)
            setenv(variable, value, 1);
        provideRuntimeFolder();
        int argc = 1;
        char name[] = "gltest";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | windowOptions.extraDisplayMode);
        glutInitContextFlags(GLUT_DEBUG);
        glutInitWindowSize(kWidth, kHeight);
        glutInitWindowPosition(0, 0);
        glutCreateWindow("gltest");
        glutDisplayFunc(noDisplay);
        ASSERT_TRUE(loadGlEntryPoints()) << "GLEW could not be initialised";
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        ASSERT_NE(renderer, nullptr);
        // A Mesa built without the implementation gives another: run nothing on that.
        if (std::strncmp(renderer, implementation->renderer, std::strlen(implementation->renderer)))
            GTEST_SKIP() << "no test runs on " << implementation->name << ": this Mesa gave \""
                         << renderer << "\" instead";
        skippedEverything = false;
        // Debug output starts below; what came before is checked here.
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
            ADD_FAILURE() << "GL error 0x" << std::hex << error << " while GLEW was initialised";
        if (windowOptions.afterGlewInit)
            windowOptions.afterGlewInit();
        ASSERT_TRUE(installTransformFeedbackNV());
        ASSERT_TRUE(GLEW_KHR_debug || GLEW_VERSION_4_3) << "the tests need KHR_debug";
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(onDebugMessage, nullptr);
        // The window may not be mapped yet; let freeglut process its first events.
        glutMainLoopEvent();
    }

    // Errors raised after the last test, by a suite's tear-down.
    void TearDown() override {
        if (skippedEverything)
            return;
        glFinish();
        for (const std::string& error : takeGlErrors())
            ADD_FAILURE() << "GL error after the last test: " << error;
    }
};

} // namespace

bool environmentSkipped() { return skippedEverything; }

std::vector<std::string> takeGlErrors() {
    std::vector<std::string> errors;
    errors.swap(glErrors);
    return errors;
}

void GlTest::SetUp() {
    glutMainLoopEvent();
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Errors from before the test, raised while its suite was set up (the states and scenes
    // that SetUpTestSuite builds) or by an earlier suite's tear-down: they fail the first test
    // that sees them, since nothing else would.
    glFinish();
    for (const std::string& error : takeGlErrors())
        ADD_FAILURE() << "GL error before this test (while its suite was set up): " << error;
}

void GlTest::TearDown() {
    glFinish();
    for (const std::string& error : takeGlErrors())
        ADD_FAILURE() << "GL error: " << error;
}

std::vector<Rgba> readPixels(int x, int y, int width, int height) {
    std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgba readPixel(int x, int y) { return readPixels(x, y, 1, 1)[0]; }

GLuint makeRgbaTexture(int width, int height, const std::vector<unsigned char>& texels,
                       GLenum filter) {
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

std::string savePng(const std::string& name, const std::vector<Rgba>& pixels, int width,
                    int height) {
    std::filesystem::create_directories(SHADING_TEST_OUTPUT_DIR);
    const std::string path = std::string(SHADING_TEST_OUTPUT_DIR) + "/" + name + ".png";
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    return path;
}

::testing::Environment* makeGlEnvironment() { return new GlEnvironment; }

::testing::AssertionResult pixelNear(int x, int y, Rgba expected, int levels,
                                     const std::string& name) {
    const Rgba p = readPixel(x, y);
    if (std::abs(p.r - expected.r) <= levels && std::abs(p.g - expected.g) <= levels &&
        std::abs(p.b - expected.b) <= levels)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(p.r) << " " << int(p.g) << " "
           << int(p.b) << " instead of " << int(expected.r) << " " << int(expected.g) << " "
           << int(expected.b) << "; image: " << savePng(name, readPixels(), kWidth, kHeight);
}

} // namespace gltest
