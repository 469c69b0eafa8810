// Shared GL test support: one small GLUT window per test process, GLEW initialised, the
// platform stand-ins installed and every GL error reported through KHR_debug.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gltest {

constexpr int kWidth = 256;
constexpr int kHeight = 144;

// How the environment opens the window, for executables that emulate another driver
// (DriverEmulation.h): more GLUT display mode bits, and what to do once GLEW is initialised.
struct WindowOptions {
    unsigned int extraDisplayMode = 0;
    void (*afterGlewInit)() = nullptr;
};
inline WindowOptions windowOptions;

// The environment that opens the window; the test main registers it.
::testing::Environment* makeGlEnvironment();

// Whether the environment skipped every test: the GL implementation asked for is missing.
bool environmentSkipped();

// GL errors reported by the debug callback since the last call; empties the list.
std::vector<std::string> takeGlErrors();

// A test on the shared window: starts with a cleared window, identity matrices and the
// viewport covering it, and fails when the GL reported an error during the test.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The first `count` elements of a buffer object, read back through `target`, which is left
// unbound.
template <typename T>
std::vector<T> bufferContents(GLuint buffer, size_t count, GLenum target = GL_ARRAY_BUFFER) {
    std::vector<T> data(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, GLsizeiptr(count * sizeof(T)), data.data());
    glBindBuffer(target, 0);
    return data;
}

struct Rgba {
    unsigned char r, g, b, a;
};

// The window's colour buffer, bottom row first (as glReadPixels returns it).
std::vector<Rgba> readPixels(int x = 0, int y = 0, int width = kWidth, int height = kHeight);
Rgba readPixel(int x, int y);

// A new 2D texture of 8-bit RGBA texels (bottom row first), repeating, filtered as given, no
// mipmaps; left unbound.
GLuint makeRgbaTexture(int width, int height, const std::vector<unsigned char>& texels,
                       GLenum filter);

// Whether the window's pixel (x, y) has the expected colour to within `levels` in each channel;
// on a mismatch the message gives both colours and the window's image, saved as `name`.
::testing::AssertionResult pixelNear(int x, int y, Rgba expected, int levels,
                                     const std::string& name);

// Writes RGBA pixels (bottom row first) to a PNG under the test output folder and returns its
// path; image tests call it when they fail, so the picture can be looked at.
std::string savePng(const std::string& name, const std::vector<Rgba>& pixels, int width,
                    int height);

} // namespace gltest
