// The NV transform feedback entry points over core GL, called in the order the system calls
// them: capture bound first, then the vertex program bound and its profile enabled, then draws.
#include <GL/glew.h>

#include <Cg/cg.h>
#include <Cg/cgGL.h>

#include "CgErrorRecorder.h"
#include "GlTestEnvironment.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Vec4 = std::array<float, 4>;

// How the vertex stage becomes active once the capture is bound.
enum class Activation { BindThenEnable, EnableThenBind, ActiveBeforeCapture };

// The switch has no default, so a compiler can warn about an enumerator that is not handled. The
// names also end up in the test names, where GoogleTest accepts no spaces or punctuation.
const char* nameOf(Activation activation) {
    switch (activation) {
    case Activation::BindThenEnable:
        return "BindThenEnable";
    case Activation::EnableThenBind:
        return "EnableThenBind";
    case Activation::ActiveBeforeCapture:
        break;
    }
    return "ActiveBeforeCapture";
}

void PrintTo(Activation activation, std::ostream* out) { *out << nameOf(activation); }

class TransformFeedbackNVTest : public gltest::GlTest {
protected:
    // Points per draw. The input and capture buffers hold twice as many, so two draws fit into one
    // capture.
    static constexpr int kPoints = 5;
    CGprofile vertex = CG_PROFILE_UNKNOWN;
    CGprogram program = nullptr;
    CGparameter scale = nullptr;
    CGparameter offset = nullptr;
    GLuint points = 0;
    GLuint captures[2] = {};

    void SetUp() override {
        GlTest::SetUp();
        const CGcontext context = testsupport::recordingCgContext();
        testsupport::cgReported.clear();
        vertex = cgGLGetLatestProfile(CG_GL_VERTEX);
        // A fresh program per test, so that each test links its own capture variant.
        program = cgCreateProgramFromFile(context, CG_SOURCE, "tests/fixtures/shaders/vp_Offset.cg",
                                          vertex, "main", nullptr);
        cgGLLoadProgram(program);
        scale = cgGetNamedParameter(program, "scale");
        offset = cgGetNamedParameter(program, "offset");
        cgGLSetParameter1f(scale, 0.5f);
        cgGLSetParameter4f(offset, 0.25f, -0.25f, 0, 0);

        std::vector<Vec4> vertices;
        for (int i = 0; i < 2 * kPoints; ++i)
            vertices.push_back(input(i));
        glGenBuffers(1, &points);
        glBindBuffer(GL_ARRAY_BUFFER, points);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vec4), vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(2, captures);
        // Zeros, which the tests expect after the captured entries: new storage holds anything
        // (softpipe's did).
        const std::vector<Vec4> zeros(2 * kPoints, Vec4{});
        for (GLuint capture : captures) {
            glBindBuffer(GL_ARRAY_BUFFER, capture);
            glBufferData(GL_ARRAY_BUFFER, 2 * kPoints * sizeof(Vec4), nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, 2 * kPoints * sizeof(Vec4), zeros.data());
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glPointSize(9);
        glColor3f(1, 1, 1);
    }

    void TearDown() override {
        // Point size is context state and would otherwise carry over into later tests that share
        // the context.
        glPointSize(1);
        glDeleteBuffers(1, &points);
        glDeleteBuffers(2, captures);
        for (const testsupport::CgReported& r : testsupport::cgReported)
            ADD_FAILURE() << "unexpected runtime error: " << cgGetErrorString(r.error) << "\n"
                          << r.listing;
        GlTest::TearDown();
    }

    // Each point differs from the others in x, y and z, so a value captured in the wrong place is
    // noticed. For i from 0 to 9, x runs from -0.8 to 0.55 and y from 0.6 to -0.3, inside the view
    // volume.
    static Vec4 input(int i) { return {-0.8f + 0.15f * i, 0.6f - 0.1f * i, 0.05f * i, 1}; }

    // What vp_Offset writes for input i.
    static Vec4 position(int i, float s, Vec4 o) {
        // The scale leaves w alone. Input 0 is (-0.8, 0.6, 0, 1): scale 0.5 and offset (0.25,
        // -0.25, 0, 0) give (-0.15, 0.05, 0, 1), scale 2 and offset (1, 2, 3, 4) give (-0.6, 3.2,
        // 3, 5).
        const Vec4 v = input(i);
        return {v[0] * s + o[0], v[1] * s + o[1], v[2] * s + o[2], 1 + o[3]};
    }
    // Depends on neither scale nor offset, and its w of 7 tells it apart from a position.
    static Vec4 texCoord(int i) {
        const Vec4 v = input(i);
        return {2 * v[0], 2 * v[1], 2 * v[2], 7};
    }

    void drawPoints(int first, int count) {
        glBindBuffer(GL_ARRAY_BUFFER, points);
        // The null pointer is an offset into the buffer bound at this call, so the binding has to
        // come first; the array keeps that buffer after the unbinding below.
        glVertexPointer(4, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_VERTEX_ARRAY);
        glDrawArrays(GL_POINTS, first, count);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    // The first half of a capture, as the system's TransformFeedback::bind does it.
    void bindCapture(std::vector<GLint> attribs) {
        glEnable(GL_RASTERIZER_DISCARD_NV);
        // attribs is a flat list of triplets of attribute, component count and index: three values
        // make one attribute, six make two. Attribute i is written to captures[i], so there is
        // room for two at most.
        const GLuint count = static_cast<GLuint>(attribs.size() / 3);
        for (GLuint i = 0; i < count; ++i)
            glBindBufferBaseNV(GL_TRANSFORM_FEEDBACK_BUFFER_NV, i, captures[i]);
        glTransformFeedbackAttribsNV(count, attribs.data(), GL_SEPARATE_ATTRIBS_NV);
        glBeginTransformFeedbackNV(GL_POINTS);
    }

    void activateProgram(Activation activation) {
        if (activation == Activation::EnableThenBind) {
            cgGLEnableProfile(vertex);
            cgGLBindProgram(program);
        } else {
            cgGLBindProgram(program);
            cgGLEnableProfile(vertex);
        }
    }

    void unbindCapture() {
        // The profile goes off while the capture is still active, so the wrapper has to cope with
        // the vertex stage changing before the end call.
        cgGLDisableProfile(vertex);
        glEndTransformFeedbackNV();
        glDisable(GL_RASTERIZER_DISCARD_NV);
    }

    std::vector<Vec4> captured(int buffer, int count) {
        return gltest::bufferContents<Vec4>(captures[buffer], static_cast<size_t>(count));
    }

    static void expectVec4(const Vec4& actual, const Vec4& expected, int index) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[c], expected[c], 1e-5) << "entry " << index << " component " << c;
    }

    static int litPixels() {
        int lit = 0;
        for (const gltest::Rgba& p : gltest::readPixels())
            lit += p.r > 0 || p.g > 0 || p.b > 0;
        return lit;
    }
};

// Adds the activation order as a parameter for the one test that varies it; the other tests run
// once, on the plain fixture.
class CaptureActivation : public TransformFeedbackNVTest,
                          public ::testing::WithParamInterface<Activation> {};

TEST_P(CaptureActivation, OneDrawCapturesTheOutputPositionsAndDrawsNothing) {
    // Here the program is already current when the capture begins, and no later bind or enable
    // call announces it.
    if (GetParam() == Activation::ActiveBeforeCapture)
        activateProgram(Activation::BindThenEnable);
    bindCapture({GL_POSITION, 4, 0});
    if (GetParam() != Activation::ActiveBeforeCapture)
        activateProgram(GetParam());
    drawPoints(0, kPoints);
    unbindCapture();

    EXPECT_EQ(litPixels(), 0) << "capture must discard rasterisation";
    const std::vector<Vec4> values = captured(0, kPoints + 1);
    for (int i = 0; i < kPoints; ++i)
        expectVec4(values[i], position(i, 0.5f, {0.25f, -0.25f, 0, 0}), i);
    expectVec4(values[kPoints], {0, 0, 0, 0}, kPoints);

    // The profile switched off during the capture is off afterwards: fixed function draws the
    // points where the input puts them, not where the program would.
    drawPoints(0, 1);
    // Maps -1 to 1 onto the window: input 0 lands at 0.1 of the width and 0.8 of the height. The
    // program would have put it at 0.425 and 0.525.
    const Vec4 v = input(0);
    const int x = static_cast<int>((v[0] + 1) / 2 * gltest::kWidth);
    const int y = static_cast<int>((v[1] + 1) / 2 * gltest::kHeight);
    EXPECT_GT(gltest::readPixel(x, y).r, 0);
    EXPECT_EQ(litPixels(), 81);
}

INSTANTIATE_TEST_SUITE_P(, CaptureActivation,
                         ::testing::Values(Activation::BindThenEnable, Activation::EnableThenBind,
                                           Activation::ActiveBeforeCapture),
                         [](const ::testing::TestParamInfo<Activation>& info) {
                             return nameOf(info.param);
                         });

TEST_F(TransformFeedbackNVTest, DrawsInOneCaptureAppendInDrawOrder) {
    bindCapture({GL_POSITION, 4, 0});
    activateProgram(Activation::BindThenEnable);
    // The second half of the input goes first, so draw order and vertex order differ: entries 0 to
    // 4 hold inputs 5 to 9, and entries 5 to 9 hold inputs 0 to 4. A second draw that started
    // again at entry 0 would overwrite the first.
    drawPoints(kPoints, kPoints);
    drawPoints(0, kPoints);
    unbindCapture();

    const std::vector<Vec4> values = captured(0, 2 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        expectVec4(values[i], position(kPoints + i, 0.5f, {0.25f, -0.25f, 0, 0}), i);
        expectVec4(values[kPoints + i], position(i, 0.5f, {0.25f, -0.25f, 0, 0}), kPoints + i);
    }
}

TEST_F(TransformFeedbackNVTest, ParameterChangedBetweenDrawsTakesEffectForTheSecond) {
    bindCapture({GL_POSITION, 4, 0});
    activateProgram(Activation::BindThenEnable);
    drawPoints(0, kPoints);
    // Set while the capture is active and the program bound, with no new bind before the next
    // draw.
    cgGLSetParameter1f(scale, 2);
    cgGLSetParameter4f(offset, 1, 2, 3, 4);
    drawPoints(0, kPoints);
    unbindCapture();

    const std::vector<Vec4> values = captured(0, 2 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        expectVec4(values[i], position(i, 0.5f, {0.25f, -0.25f, 0, 0}), i);
        expectVec4(values[kPoints + i], position(i, 2, {1, 2, 3, 4}), kPoints + i);
    }

    // The values set during the capture hold for the program outside capture too.
    bindCapture({GL_POSITION, 4, 0});
    activateProgram(Activation::BindThenEnable);
    drawPoints(0, kPoints);
    unbindCapture();
    const std::vector<Vec4> again = captured(0, kPoints);
    for (int i = 0; i < kPoints; ++i)
        expectVec4(again[i], position(i, 2, {1, 2, 3, 4}), i);

    // And for the program drawn with the capture off: the point lands where the new values put
    // it, not where the old ones did.
    glClear(GL_COLOR_BUFFER_BIT);
    activateProgram(Activation::BindThenEnable);
    drawPoints(0, 1);
    cgGLDisableProfile(vertex);
    // Divides by w as the rasteriser does, which matters for the new values: w is 5, so input 0
    // lands at (-0.6 / 5 + 1) / 2 = 0.44 of the width and 0.82 of the height. The old values put
    // it at 0.425 and 0.525, so the two pixels differ mainly in height.
    const auto pixelOf = [](const Vec4& p) {
        return std::array<int, 2>{int((p[0] / p[3] + 1) / 2 * gltest::kWidth),
                                  int((p[1] / p[3] + 1) / 2 * gltest::kHeight)};
    };
    const auto now = pixelOf(position(0, 2, {1, 2, 3, 4}));
    const auto before = pixelOf(position(0, 0.5f, {0.25f, -0.25f, 0, 0}));
    EXPECT_GT(gltest::readPixel(now[0], now[1]).r, 0);
    EXPECT_EQ(gltest::readPixel(before[0], before[1]).r, 0);
    EXPECT_EQ(litPixels(), 81);
}

TEST_F(TransformFeedbackNVTest, PositionsAndTextureCoordinatesGoToBindingsZeroAndOne) {
    // Two triplets, so captures[0] receives the positions and captures[1] the texture coordinates.
    bindCapture({GL_POSITION, 4, 0, GL_TEXTURE_COORD_NV, 4, 0});
    activateProgram(Activation::BindThenEnable);
    drawPoints(0, kPoints);
    unbindCapture();

    const std::vector<Vec4> positions = captured(0, kPoints);
    const std::vector<Vec4> texCoords = captured(1, kPoints);
    for (int i = 0; i < kPoints; ++i) {
        expectVec4(positions[i], position(i, 0.5f, {0.25f, -0.25f, 0, 0}), i);
        expectVec4(texCoords[i], texCoord(i), i);
    }
}

} // namespace
