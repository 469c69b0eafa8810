// The light tornados as the program runs them, driven by a fake clock: the starting layout, and
// the animation over long runs of frames at steady and irregular rates. Each case runs in a
// process of its own (the tornados are a singleton), so each may choose the capacity.
#include "LightTornados.h"
#include "ShaderConstants.h"
#include "TradPhongSpot.h"
#include "Window.h"

#include "FakeClock.h"
#include "GlTestEnvironment.h"

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::advanceFakeClock;

constexpr float kDistance = 80, kRadius = 15;
constexpr double kPi = 3.14159265358979;
constexpr float kLowest = shaderconstants::lightLowest, kHighest = shaderconstants::lightHighest;

struct Light {
    float x, y, z, w;
};

// Frame times, seconds, frame after frame.
using FramePattern = double (*)(std::mt19937& random, int frame);

double steady60(std::mt19937&, int) { return 1.0 / 60; }
// A frame of 50 ms every seventh.
double uneven(std::mt19937&, int frame) { return frame % 7 == 0 ? 0.05 : 1.0 / 60; }
// From repeated times and 240 frames a second to stalls of several seconds.
double irregular(std::mt19937& random, int) {
    static const double times[] = {0.0, 1.0 / 240, 1.0 / 60, 1.0 / 24, 0.1, 0.4, 3.0};
    std::discrete_distribution<int> pick({5, 20, 40, 20, 10, 4, 1});
    return times[pick(random)];
}

struct LongRun {
    const char* name;
    unsigned short capacity;
    FramePattern pattern;
    double seconds;
};

void PrintTo(const LongRun& run, std::ostream* os) { *os << run.name; }

class LightTornadosTest : public gltest::GlTest, public ::testing::WithParamInterface<LongRun> {
protected:
    LightTornados* lights = nullptr;
    int capacity = 0;

    void SetUp() override {
        gltest::GlTest::SetUp();
        testsupport::useFakeClock(1000);
        reshapeWindow(gltest::kWidth, gltest::kHeight); // the deferred states' targets take it
        capacity = GetParam().capacity;
        lights = LightTornados::getInstance(GetParam().capacity, 5, kDistance, kRadius);
        ASSERT_EQ(lights->maxLights, capacity) << "each case runs in a process of its own";
        ASSERT_EQ(lights->lastTime, 0.0) << "each case runs in a process of its own";
    }

    std::vector<Light> positions() const {
        return gltest::bufferContents<Light>(*lights->lightGeometry->posBufferPtr,
                                             size_t(capacity));
    }
    std::vector<Light> directions() const {
        return gltest::bufferContents<Light>(*lights->lightGeometry->texCoordsBufferPtr,
                                             size_t(capacity));
    }

    void frame(double dt) {
        advanceFakeClock(dt);
        lights->tornadoAnimation();
    }

    // The offset of a light from its tornado's axis, in the ground plane.
    std::pair<double, double> offset(const std::vector<Light>& now, int light) const {
        float centre[3];
        LightTornados::tornadoCentre(lights->tornadoOf(light), kDistance, centre);
        return {now[light].x - centre[0], now[light].z - centre[2]};
    }
    double radius(const std::vector<Light>& now, int light) const {
        const auto [dx, dz] = offset(now, light);
        return std::hypot(dx, dz);
    }
    double angle(const std::vector<Light>& now, int light) const {
        const auto [dx, dz] = offset(now, light);
        return std::atan2(dz, dx);
    }

    // Every light inside its tornado, and each tornado's lights spread around the axis and
    // over the height rather than gathered on a line or at a point.
    void expectInTornadosAndSpread(const std::vector<Light>& now, double minRadius,
                                   double maxRadius, const std::string& when) const {
        for (int k = 0; k < LightTornados::numTornados; k++) {
            double sumCos = 0, sumSin = 0, sumY = 0, sumY2 = 0;
            const int first = lights->firstLightOf(k), end = lights->firstLightOf(k + 1);
            for (int light = first; light < end; light++) {
                const Light& p = now[light];
                const double r = radius(now, light);
                ASSERT_GE(r, minRadius - 1e-3) << when << ", light " << light;
                ASSERT_LE(r, maxRadius + 1e-3) << when << ", light " << light;
                ASSERT_GE(p.y, kLowest - 1e-3f) << when << ", light " << light;
                ASSERT_LE(p.y, kHighest + 1e-3f) << when << ", light " << light;
                ASSERT_EQ(p.w, 1.0f) << when << ", light " << light;
                sumCos += std::cos(angle(now, light));
                sumSin += std::sin(angle(now, light));
                sumY += p.y;
                sumY2 += double(p.y) * p.y;
            }
            const double n = end - first;
            // Mean resultant length of the angles: about 0.1 for 100 uniform angles, 1 when
            // all lights share one angle.
            EXPECT_LT(std::hypot(sumCos, sumSin) / n, 0.35) << when << ", tornado " << k;
            // A uniform spread over the band (45 units) has a standard deviation of 13.
            EXPECT_GT(std::sqrt(sumY2 / n - (sumY / n) * (sumY / n)), 8.0)
                << when << ", tornado " << k;
        }
    }

    // Each light starts on its tornado's circle, all of them at once around every tornado in
    // runs of capacity / 5 (the last one taking the remainder), spread around it and over the
    // height.
    void expectStartLayout() const {
        const std::vector<Light> start = positions();
        ASSERT_NO_FATAL_FAILURE(expectInTornadosAndSpread(start, kRadius, kRadius, "at the start"));
        // Which centre each light is nearest to, worked out from the positions.
        std::vector<int> perTornado(LightTornados::numTornados, 0);
        int lastNearest = 0;
        for (int light = 0; light < capacity; light++) {
            int nearest = 0;
            double best = 1e30;
            for (int k = 0; k < LightTornados::numTornados; k++) {
                float c[3];
                LightTornados::tornadoCentre(k, kDistance, c);
                const double d = std::hypot(start[light].x - c[0], start[light].z - c[2]);
                if (d < best)
                    best = d, nearest = k;
            }
            EXPECT_GE(nearest, lastNearest) << "light " << light << ": the tornados take runs";
            lastNearest = nearest;
            perTornado[nearest]++;
        }
        for (int k = 0; k < LightTornados::numTornados; k++)
            EXPECT_EQ(perTornado[k], capacity / 5 + (k == 4 ? capacity % 5 : 0)) << "tornado " << k;
        // Straight down, each with its own variety.
        const std::vector<Light> towards = directions();
        double sumW = 0;
        for (int light = 0; light < capacity; light++) {
            EXPECT_EQ(towards[light].x, 0.0f);
            EXPECT_EQ(towards[light].y, -1.0f);
            EXPECT_EQ(towards[light].z, 0.0f);
            EXPECT_GE(towards[light].w, 0.0f);
            EXPECT_LE(towards[light].w, shaderconstants::maxLightVariety);
            sumW += towards[light].w;
        }
        EXPECT_NEAR(sumW / capacity, shaderconstants::maxLightVariety / 2, 0.004);
    }
};

// The start, then the whole run checked every ten minutes of clock time, then seconds of
// frames at 60 a second measured light by light.
TEST_P(LightTornadosTest, LightsStartOnTheirCirclesStayInTheirTornadosAndKeepTheirPace) {
    ASSERT_NO_FATAL_FAILURE(expectStartLayout());
    const LongRun& run = GetParam();
    std::mt19937 random(11);
    double time = 0, nextCheck = 600;
    for (int n = 0; time < run.seconds; n++) {
        const double dt = run.pattern(random, n);
        frame(dt);
        time += dt;
        if (time >= nextCheck || time >= run.seconds) {
            ASSERT_NO_FATAL_FAILURE(expectInTornadosAndSpread(
                positions(), 3, kRadius, "after " + std::to_string(int(time)) + " s"));
            nextCheck += 600;
        }
    }

    // Frames that take no time move nothing.
    const std::vector<Light> still = positions();
    for (int n = 0; n < 10; n++)
        frame(0);
    const std::vector<Light> after = positions();
    for (int light = 0; light < capacity; light++) {
        ASSERT_EQ(after[light].x, still[light].x) << light;
        ASSERT_EQ(after[light].y, still[light].y) << light;
        ASSERT_EQ(after[light].z, still[light].z) << light;
    }

    // Then at 60 frames a second. Each light turns around its axis at (1 + 0.6 variety)
    // radians a second at radius 13, faster nearer the axis as sqrt(13 / radius). On the outer
    // shell it climbs, around the inner core it sinks, at 6 + 3 variety units a second. The
    // shell's radius undulates as a wave of three crests around the axis that travels at 1.2
    // radians a second of its phase.
    const std::vector<Light> towards = directions();
    const double dt = 1.0 / 60;
    // Ten seconds to fall into the pace of 60 frames a second, then three measured.
    for (int n = 0; n < 600; n++)
        frame(dt);
    std::vector<Light> before = positions();
    double worstTurn = 0, worstClimb = 0, phaseTravel = 0, lastPhase = 0;
    int climbing = 0, sinking = 0;
    // The phase of the wave: a least-squares fit of radius = c + p cos(3 angle) + q sin(3 angle)
    // to the lights on the shell, whatever their spread around the axis.
    auto wavePhase = [&](const std::vector<Light>& now) {
        double m[3][4] = {};
        for (int light = 0; light < capacity; light++) {
            const double r = radius(now, light), a = 3 * angle(now, light);
            if (r <= 11.1 || now[light].y >= kHighest - 0.5f)
                continue;
            const double basis[3] = {1, std::cos(a), std::sin(a)};
            for (int i = 0; i < 3; i++) {
                for (int j = 0; j < 3; j++)
                    m[i][j] += basis[i] * basis[j];
                m[i][3] += basis[i] * r;
            }
        }
        for (int i = 0; i < 3; i++) // Gauss-Jordan on the normal equations
            for (int k = 0; k < 3; k++)
                if (k != i) {
                    const double f = m[k][i] / m[i][i];
                    for (int j = 0; j < 4; j++)
                        m[k][j] -= f * m[i][j];
                }
        const double p = m[1][3] / m[1][1], q = m[2][3] / m[2][2];
        // p cos x + q sin x = A sin(x - phase): p = -A sin(phase), q = A cos(phase)
        return std::atan2(-p, q);
    };
    lastPhase = wavePhase(before);
    const int probeFrames = 180;
    for (int n = 0; n < probeFrames; n++) {
        frame(dt);
        const std::vector<Light> now = positions();
        for (int light = 0; light < capacity; light++) {
            const double variety = towards[light].w / shaderconstants::maxLightVariety;
            const double r = radius(now, light);
            const double turned = std::remainder(angle(now, light) - angle(before, light), 2 * kPi);
            const double expectedTurn = dt * (1 + 0.6 * variety) * std::sqrt(13 / r);
            worstTurn = std::max(worstTurn, std::abs(turned / expectedTurn - 1));
            const double rose = (now[light].y - before[light].y) / dt;
            const bool inBand = before[light].y > kLowest + 0.5f && now[light].y > kLowest + 0.5f &&
                                before[light].y < kHighest - 0.5f && now[light].y < kHighest - 0.5f;
            const double r0 = radius(before, light);
            if (inBand && r0 > 11.1) {
                climbing++;
                worstClimb = std::max(worstClimb, std::abs(rose / (6 + 3 * variety) - 1));
            } else if (inBand && r0 < 6.9) {
                sinking++;
                worstClimb = std::max(worstClimb, std::abs(-rose / (6 + 3 * variety) - 1));
            }
        }
        const double phase = wavePhase(now);
        phaseTravel += std::remainder(phase - lastPhase, 2 * kPi);
        lastPhase = phase;
        before = now;
    }
    std::printf("[ pace ] worst turn %.4f, worst climb %.4f (%d climbing, %d sinking), wave "
                "%.3f rad/s\n",
                worstTurn, worstClimb, climbing, sinking, phaseTravel / (probeFrames * dt));
    EXPECT_LT(worstTurn, 0.01) << "turning speed relative to each light's own";
    EXPECT_GT(climbing, probeFrames * capacity / 10);
    EXPECT_GT(sinking, probeFrames * capacity / 10);
    EXPECT_LT(worstClimb, 0.01) << "climbing and sinking speed relative to each light's own";
    EXPECT_NEAR(phaseTravel / (probeFrames * dt), 1.2, 0.25)
        << "the funnel's wave must travel with the clock";

    // Buffers that the GL both writes and reads are made for it (a stream hint may put them in
    // system memory, so that every frame would cross the bus): both light position buffers,
    // which change roles every frame, and the forward states' captures.
    const auto usage = [](GLuint buffer) {
        GLint value = 0;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &value);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return GLenum(value);
    };
    EXPECT_EQ(usage(*lights->lightGeometry->posBufferPtr), GLenum(GL_DYNAMIC_COPY));
    EXPECT_EQ(usage(*lights->transformFeedback->posBufferPtr), GLenum(GL_DYNAMIC_COPY));
    const TradShader* forward = TradPhongSpot::getPointer();
    EXPECT_EQ(usage(*forward->lightsFeedback->posBufferPtr), GLenum(GL_DYNAMIC_COPY));
    EXPECT_EQ(usage(*forward->lightsFeedback->texCoordsBufferPtr), GLenum(GL_DYNAMIC_COPY));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LightTornadosTest,
    ::testing::Values(LongRun{"SteadyHour", 500, steady60, 3600},
                      LongRun{"IrregularHour", 500, irregular, 3600},
                      // A capacity five does not divide: the last tornado takes the remainder.
                      LongRun{"UnevenTenMinutesAt503", 503, uneven, 600}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
