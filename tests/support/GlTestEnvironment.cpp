#include "GlTestEnvironment.h"

#include <GL/freeglut.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "glext/TransformFeedbackNV.h"

namespace gltest {
namespace {

std::vector<std::string> glErrors;

void GLAPIENTRY onDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei,
                               const GLchar* message, const void*) {
    if (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH)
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
        glewExperimental = GL_TRUE;
        ASSERT_EQ(glewInit(), GLEW_OK) << "GLEW could not be initialised";
        while (glGetError() != GL_NO_ERROR) {
        }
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
    takeGlErrors();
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

std::string savePng(const std::string& name, const std::vector<Rgba>& pixels, int width,
                    int height) {
    std::filesystem::create_directories(SHADING_TEST_OUTPUT_DIR);
    const std::string path = std::string(SHADING_TEST_OUTPUT_DIR) + "/" + name + ".png";
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    return path;
}

::testing::Environment* makeGlEnvironment() { return new GlEnvironment; }

} // namespace gltest
