#include "GlTestEnvironment.h"

#include <GL/freeglut.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GlFeatures.h"
#include "glext/TransformFeedbackNV.h"

namespace gltest {
namespace {

std::vector<std::string> glErrors;

// GL errors, and other messages of high severity but the compiler's: a program that does not
// compile is no GL error, and the shader runtime reports it with its listing.
void GLAPIENTRY onDebugMessage(GLenum source, GLenum type, GLuint, GLenum severity, GLsizei,
                               const GLchar* message, const void*) {
    if (source != GL_DEBUG_SOURCE_SHADER_COMPILER &&
        (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH))
        glErrors.emplace_back(message);
}

void noDisplay() {}

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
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
        glFinish();
        for (const std::string& error : takeGlErrors())
            ADD_FAILURE() << "GL error after the last test: " << error;
    }
};

} // namespace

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
