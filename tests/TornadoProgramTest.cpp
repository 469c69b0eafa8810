/*
 * Runs the vp_Tornado program on 500 light points in a feedback loop and checks where they go.
 * SetUp fills the position buffer; step() draws from it into the feedback buffer and then swaps
 * the two buffer names, so one step's output is the next step's input and an error carries over
 * into later steps. positions() reads back whichever buffer is current after the last swap. The
 * random generators have fixed seeds, so a run can be repeated.
 */
#include "Geometry.h"
#include "ShaderProgFactory.h"
#include "TransformFeedback.h"

#include "GlTestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr GLuint kLights = 500;
// Lights are grouped by tornado in index order, so light / kPerTornado gives the row of kCentres:
// light 250 belongs to tornado 2. kLights has to stay a multiple of 5, or the last lights would
// index past the fifth centre.
constexpr GLuint kPerTornado = kLights / 5;
constexpr float kPi = 3.14159265f;
const float kCentres[5][3] = {{-80, 0, 0}, {80, 0, 0}, {0, 0, -80}, {0, 0, 80}, {0, 0, 20}};

struct Light {
    float x, y, z, w;
};

// The animation as the light tornados run it: lights start on a circle of radius 15 around
// their tornado's axis at heights 3 to 48; each step is one capture of five draws of 100
// points, followed by the exchange of the drawn and the captured buffer.
class TornadoProgramTest : public gltest::GlTest {
protected:
    Geometry lights{kLights, kLights};
    TransformFeedback feedback{kLights, 1, GL_STREAM_DRAW};
    CGprogram program = nullptr;
    CGparameter tornadoPos = nullptr, i = nullptr, a = nullptr, o = nullptr;
    // Sum of the scaled steps since the start of the test, passed to the program as o. An hour of
    // frames brings it to 0.3 * 3600 = 1080.
    float stepSum = 0;

    void SetUp() override {
        gltest::GlTest::SetUp();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<float> positions, directions;
        std::vector<GLuint> indices;
        for (GLuint light = 0; light < kLights; light++) {
            const float* centre = kCentres[light / kPerTornado];
            const float angle = 2 * kPi * unit(random);
            // 6 * light and 46 are both even, so the remainder is an even number from 0 to 44 and
            // the height stays within 3 to 48: light 8 gives 48 % 46 = 2 and starts between 5 and
            // 6.
            const float height = float((6 * light) % 46) + 3 + unit(random);
            positions.insert(positions.end(), {centre[0] + 15 * std::cos(angle), height,
                                               centre[2] + 15 * std::sin(angle), 1});
            directions.insert(directions.end(), {0, -1, 0, 0.03f * unit(random)});
            indices.push_back(light);
        }
        lights.setPositions(FourComponents, positions.data(), GL_STATIC_DRAW);
        lights.setTexCoords(FourComponents, directions.data(), GL_STATIC_DRAW);
        lights.setIndices(GL_POINTS, indices.data(), GL_STATIC_DRAW);
        // Four components per captured position match the layout of the lights' own buffer, which
        // the swap in step() relies on.
        feedback.enablePositions(4);
        program = ShaderProgFactory::getInstance()->loadProgram(
            "Source/ShaderPrograms/vp_Tornado.cg", "main", 0);
        tornadoPos = cgGetNamedParameter(program, "tornadoPos");
        i = cgGetNamedParameter(program, "i");
        a = cgGetNamedParameter(program, "a");
        o = cgGetNamedParameter(program, "o");
    }

    void step(double dt) {
        feedback.bind(GL_POINTS);
        const float scaledStep = float(0.3 * dt);
        stepSum += scaledStep;
        // For dt = 1/60, i is 0.1667 and a is 0.005, and o grows by 0.005. A dt of 0 still
        // captures and swaps.
        cgGLSetParameter1f(i, float(10 * dt));
        cgGLSetParameter1f(a, scaledStep);
        cgGLSetParameter1f(o, stepSum);
        cgGLBindProgram(program);
        cgGLEnableProfile(vertexProfile);
        for (GLuint k = 0; k < 5; k++) {
            cgGLSetParameter3f(tornadoPos, kCentres[k][0], kCentres[k][1], kCentres[k][2]);
            // Draws in one capture append, so taking the tornados in index order keeps light n at
            // entry n of the output. In another order, the next step would give lights the wrong
            // centre.
            lights.draw(k * kPerTornado, kPerTornado);
        }
        cgGLDisableProfile(vertexProfile);
        feedback.unbind();
        TransformFeedback::swapBuffers(lights.posBufferPtr, feedback.posBufferPtr);
    }

    std::vector<Light> positions() {
        return gltest::bufferContents<Light>(*lights.posBufferPtr, kLights);
    }

    // Every light inside its tornado's band, and each tornado's lights spread around the axis
    // and over the height rather than gathered on a line or at a point.
    static void expectInBandsAndSpread(const std::vector<Light>& now, const std::string& when) {
        // An assert that fails in here returns from this helper alone, so the tests ask
        // HasFatalFailure() to stop their loops.
        for (GLuint k = 0; k < 5; k++) {
            double sumCos = 0, sumSin = 0, sumY = 0, sumY2 = 0;
            for (GLuint light = k * kPerTornado; light < (k + 1) * kPerTornado; light++) {
                const Light& p = now[light];
                const double dx = p.x - kCentres[k][0], dz = p.z - kCentres[k][2];
                const double radius = std::sqrt(dx * dx + dz * dz);
                ASSERT_GE(radius, 3.0 - 1e-3) << when << ", light " << light;
                ASSERT_LE(radius, 15.0 + 1e-3) << when << ", light " << light;
                ASSERT_GE(p.y, 3.0f - 1e-3f) << when << ", light " << light;
                ASSERT_LE(p.y, 48.0f + 1e-3f) << when << ", light " << light;
                ASSERT_EQ(p.w, 1.0f) << when << ", light " << light;
                // The asserts above have already returned for a radius below 3 - 1e-3, so there is
                // no division by zero here.
                sumCos += dx / radius;
                sumSin += dz / radius;
                sumY += p.y;
                sumY2 += double(p.y) * p.y;
            }
            const double n = kPerTornado;
            // Mean resultant length of the angles: about 0.1 for 100 uniform angles, 1 when
            // all lights share one angle.
            const double resultant = std::hypot(sumCos, sumSin) / n;
            const double heightSpread = std::sqrt(sumY2 / n - (sumY / n) * (sumY / n));
            EXPECT_LT(resultant, 0.35) << when << ", tornado " << k;
            // A uniform spread over 3 to 48 has a standard deviation of 13.
            EXPECT_GT(heightSpread, 8.0) << when << ", tornado " << k;
        }
    }
};

TEST_F(TornadoProgramTest, LightsStayInTheirTornadosForAnHourOfFrames) {
    expectInBandsAndSpread(positions(), "at the start");
    for (int minute = 1; minute <= 60; minute++) {
        for (int frame = 0; frame < 3600; frame++)
            step(1.0 / 60.0);
        expectInBandsAndSpread(positions(), "minute " + std::to_string(minute));
        if (HasFatalFailure())
            return;
    }
}

TEST_F(TornadoProgramTest, LightsStayInTheirTornadosWithIrregularFrameTimes) {
    // Frame times from repeated ones to stalls of several seconds, an hour in total.
    std::mt19937 random(11);
    const double frameTimes[] = {0.0, 1.0 / 240, 1.0 / 60, 1.0 / 24, 0.1, 0.4, 3.0};
    // The weights add up to 100. The mean frame is about 0.072 s, so the hour takes some 50,000
    // steps, and about one in a hundred is a 3 s stall with a = 0.9.
    std::discrete_distribution<int> pick({5, 20, 40, 20, 10, 4, 1});
    double time = 0;
    for (int frame = 1; time < 3600; frame++) {
        const double dt = frameTimes[pick(random)];
        step(dt);
        time += dt;
        if (frame % 2000 == 0) {
            expectInBandsAndSpread(positions(), "after " + std::to_string(time) + " s");
            if (HasFatalFailure())
                return;
        }
    }
    expectInBandsAndSpread(positions(), "after an hour");
}

TEST_F(TornadoProgramTest, LightsVisiblyTurnAndClimb) {
    for (int frame = 0; frame < 120; frame++)
        step(1.0 / 60.0);
    const std::vector<Light> before = positions();
    for (int frame = 0; frame < 60; frame++)
        step(1.0 / 60.0);
    const std::vector<Light> after = positions();
    double turned = 0, rose = 0;
    for (GLuint light = 0; light < kLights; light++) {
        const float* centre = kCentres[light / kPerTornado];
        const double from = std::atan2(before[light].z - centre[2], before[light].x - centre[0]);
        const double to = std::atan2(after[light].z - centre[2], after[light].x - centre[0]);
        // The remainder brings the difference into -pi to pi, so a light that crosses the cut of
        // atan2 counts with its short way round: from 3.1 to -3.1 is -6.2, which becomes 0.083.
        turned += std::abs(std::remainder(to - from, 2 * kPi));
        rose += std::abs(after[light].y - before[light].y);
    }
    // In one second: on average more than half a radian around and a few units up or down.
    EXPECT_GT(turned / kLights, 0.5);
    EXPECT_GT(rose / kLights, 2.0);
}

TEST_F(TornadoProgramTest, ZeroFrameTimeLeavesTheLightsWhereTheyAre) {
    for (int frame = 0; frame < 30; frame++)
        step(1.0 / 60.0);
    const std::vector<Light> before = positions();
    // The 30 steps before leave o at 0.15, so the program has to hold the lights still on i and a
    // being 0, not on o. The comparison is exact: a rounding drift repeated over 100 steps would
    // show.
    for (int frame = 0; frame < 100; frame++)
        step(0.0);
    const std::vector<Light> after = positions();
    for (GLuint light = 0; light < kLights; light++) {
        EXPECT_EQ(after[light].x, before[light].x) << light;
        EXPECT_EQ(after[light].y, before[light].y) << light;
        EXPECT_EQ(after[light].z, before[light].z) << light;
    }
}

} // namespace
