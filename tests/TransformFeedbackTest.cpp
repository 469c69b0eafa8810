/*
 * Runs six points through a vertex program while a TransformFeedback captures the outputs, then
 * reads the capture buffers back and compares them with the input. The fixture builds the mesh and
 * loads the program. Each test sets up its own capture layout, passes a list of draws to
 * capture(), and checks the floats that arrive. The expected values rest on the program adding the
 * offset to the position and doubling the texture coordinates.
 */
#include "TransformFeedback.h"
#include "Geometry.h"
#include "ShaderProgFactory.h"

#include "GlTestEnvironment.h"

#include <vector>

namespace {

class TransformFeedbackTest : public gltest::GlTest {
protected:
    // Also the capacity of each capture, so the draws of one capture() call may cover at most 6
    // vertices between them.
    static constexpr GLuint count = 6;
    Geometry points{count, count};
    CGprogram program = nullptr;
    CGparameter offset = nullptr;

    void SetUp() override {
        gltest::GlTest::SetUp();
        std::vector<float> positions, directions;
        std::vector<GLuint> indices;
        for (GLuint i = 0; i < count; i++) {
            // x and z carry the vertex number, so a captured record tells which vertex it came
            // from. The offsets change x alone, which leaves z as an untouched check.
            positions.insert(positions.end(), {float(i), 0.5f, -float(i), 1});
            directions.insert(directions.end(), {0, -1, 0, float(i)});
            indices.push_back(i);
        }
        points.setPositions(FourComponents, positions.data(), GL_STATIC_DRAW);
        points.setTexCoords(FourComponents, directions.data(), GL_STATIC_DRAW);
        points.setIndices(GL_POINTS, indices.data(), GL_STATIC_DRAW);
        program = ShaderProgFactory::getInstance()->loadProgram(
            "tests/fixtures/programs/vp_Offset.cg", "main", 0);
        offset = cgGetNamedParameter(program, "offset");
    }

    // The light animation's order: capture on, then the program, then the draws.
    void capture(TransformFeedback& feedback, const std::vector<std::pair<GLuint, float>>& draws) {
        // The mode has to match the GL_POINTS of the mesh's indices, or GL rejects the draws. With
        // points, each vertex gives exactly one captured record.
        feedback.bind(GL_POINTS);
        cgGLBindProgram(program);
        cgGLEnableProfile(vertexProfile);
        // Draws take consecutive ranges: counts 2, 3 and 1 start at 0, 2 and 5.
        GLuint first = 0;
        for (const auto& [drawCount, dx] : draws) {
            cgGLSetParameter4f(offset, dx, 0, 0, 0);
            points.draw(first, drawCount);
            first += drawCount;
        }
        cgGLDisableProfile(vertexProfile);
        feedback.unbind();
    }

    static std::vector<float> contents(GLuint buffer) {
        // Four floats per vertex, 24 in all, which suits a buffer holding a single attribute; the
        // interleaved test reads 8 per vertex itself.
        return gltest::bufferContents<float>(buffer, count * 4);
    }
};

TEST_F(TransformFeedbackTest, PingPongMovesThePointsFrameAfterFrame) {
    TransformFeedback feedback(count, 1, GL_STREAM_DRAW);
    feedback.enablePositions(4);
    EXPECT_EQ(feedback.numAttributes, 1);
    EXPECT_EQ(feedback.posBufferPtr, &feedback.buffers[0]);
    // Entries come in threes: attribute, component count, index. A second attribute therefore
    // starts at attribs[3].
    EXPECT_EQ(feedback.attribs[0], GL_POSITION);
    EXPECT_EQ(feedback.attribs[1], 4);
    EXPECT_EQ(feedback.attribs[2], 0);

    // The names are copied as values because the swaps below change what the pointers lead to.
    const GLuint meshBuffer = *points.posBufferPtr, captureBuffer = *feedback.posBufferPtr;
    for (int frame = 1; frame <= 3; frame++) {
        capture(feedback, {{count, 1.0f}});
        // The captured positions become the next frame's input, so the offsets add up: vertex 2
        // has x = 3, 4 and 5 after frames 1, 2 and 3.
        TransformFeedback::swapBuffers(points.posBufferPtr, feedback.posBufferPtr);
        const std::vector<float> moved = contents(*points.posBufferPtr);
        for (GLuint i = 0; i < count; i++)
            EXPECT_FLOAT_EQ(moved[i * 4], float(i) + frame) << "frame " << frame;
    }
    // An odd number of swaps leaves the names exchanged; one more gives them back.
    EXPECT_EQ(*points.posBufferPtr, captureBuffer);
    TransformFeedback::swapBuffers(points.posBufferPtr, feedback.posBufferPtr);
    EXPECT_EQ(*points.posBufferPtr, meshBuffer);
    EXPECT_EQ(*feedback.posBufferPtr, captureBuffer);

    for (const gltest::Rgba& pixel : gltest::readPixels())
        ASSERT_EQ(pixel.r + pixel.g + pixel.b, 0) << "capture must draw nothing";
}

TEST_F(TransformFeedbackTest, SubRangeDrawsAppendWithTheirOwnParameters) {
    TransformFeedback feedback(count, 1, GL_STREAM_DRAW);
    feedback.enablePositions(4);
    // All three draws fall between one bind and one unbind, so their records must follow each
    // other. If each draw wrote from the buffer's start, record 0 would end as vertex 5 with x =
    // 35 instead of 10.
    capture(feedback, {{2, 10.0f}, {3, 20.0f}, {1, 30.0f}});
    const std::vector<float> captured = contents(*feedback.posBufferPtr);
    const float offsets[count] = {10, 10, 20, 20, 20, 30};
    for (GLuint i = 0; i < count; i++) {
        EXPECT_FLOAT_EQ(captured[i * 4], float(i) + offsets[i]) << i;
        EXPECT_FLOAT_EQ(captured[i * 4 + 2], -float(i)) << i;
    }
}

// Interleaved, as the spot lights capture them: a vertex's position, then its texture
// coordinates, in the first buffer alone, from its first element at every capture.
TEST_F(TransformFeedbackTest, InterleavedPositionsAndDirectionsShareTheFirstBuffer) {
    TransformFeedback feedback(count, 2, GL_STREAM_DRAW);
    // Comes before the attributes are enabled; without it the texture coordinates go to
    // buffers[1], as the last test shows.
    feedback.interleave();
    feedback.enablePositions(4);
    feedback.enableTexCoords(4);
    EXPECT_EQ(feedback.posBufferPtr, &feedback.buffers[0]);
    EXPECT_EQ(feedback.texCoordsBufferPtr, &feedback.buffers[0]);
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, feedback.buffers[0]);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, GLint(count * 8 * sizeof(float)));
    // The second pass tells overwriting from appending: if it did not write from the first
    // element, both[0] would still be 0, not 5.
    for (float offset : {0.0f, 5.0f}) {
        capture(feedback, {{count, offset}});
        const std::vector<float> both =
            gltest::bufferContents<float>(feedback.buffers[0], count * 8);
        for (GLuint i = 0; i < count; i++) {
            EXPECT_FLOAT_EQ(both[i * 8], float(i) + offset) << i;
            EXPECT_FLOAT_EQ(both[i * 8 + 1], 0.5f) << i;
            // Floats 0 to 3 of a record are the position, 4 to 7 the texture coordinates. For
            // vertex 3, its w is both[31] and must be 6.
            EXPECT_FLOAT_EQ(both[i * 8 + 5], -2.0f) << i;
            EXPECT_FLOAT_EQ(both[i * 8 + 7], 2.0f * i) << i;
        }
    }
    // Starts at -1 so that a query that writes nothing cannot pass for an unbound 0.
    GLint bound = -1;
    glGetIntegeri_v(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ(bound, 0) << "binding point 0";
}

TEST_F(TransformFeedbackTest, PositionsAndDirectionsGoToTheirOwnBuffers) {
    TransformFeedback feedback(count, 2, GL_STREAM_DRAW);
    feedback.enablePositions(4);
    feedback.enableTexCoords(4);
    EXPECT_EQ(feedback.texCoordsBufferPtr, &feedback.buffers[1]);
    EXPECT_EQ(feedback.attribs[3], GL_TEXTURE_COORD_NV);
    capture(feedback, {{count, 0.0f}});
    const std::vector<float> positions = contents(*feedback.posBufferPtr);
    const std::vector<float> directions = contents(*feedback.texCoordsBufferPtr);
    for (GLuint i = 0; i < count; i++) {
        EXPECT_FLOAT_EQ(positions[i * 4], float(i));
        EXPECT_FLOAT_EQ(positions[i * 4 + 1], 0.5f);
        EXPECT_FLOAT_EQ(directions[i * 4 + 1], -2.0f);
        EXPECT_FLOAT_EQ(directions[i * 4 + 3], 2.0f * i);
    }
    // The buffers are read next as vertex arrays and texture buffers: no longer bound for
    // capture.
    for (GLuint point = 0; point < 2; point++) {
        GLint bound = -1;
        glGetIntegeri_v(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, point, &bound);
        EXPECT_EQ(bound, 0) << "binding point " << point;
    }
    // The generic binding is separate state from the indexed points, and glBindBufferBase sets it
    // as well, so it is checked on its own.
    GLint generic = -1;
    glGetIntegerv(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, &generic);
    EXPECT_EQ(generic, 0);
}

} // namespace
