// The light tornados at a capacity that five does not divide, in a process of their own (the
// tornados are a singleton): the last tornado takes the remainder and moves it too.
#include "LightTornados.h"
#include "Timer.h"
#include "TradPhongSpot.h"
#include "Window.h"

#include "GlTestEnvironment.h"

#include <cmath>
#include <vector>

namespace {

double now = 0;
double frozenClock() { return now; }

class LightTornadosTest : public gltest::GlTest {};

TEST_F(LightTornadosTest, EveryLightMovesAroundItsOwnTornadoWhateverTheCapacity) {
    Timer::readClock = frozenClock;
    reshapeWindow(gltest::kWidth, gltest::kHeight); // the deferred states' targets take it
    constexpr unsigned short capacity = 503;
    constexpr float distance = 80, radius = 15;
    LightTornados* lights = LightTornados::getInstance(capacity, 5, distance, radius);
    EXPECT_EQ(lights->firstLightOf(4), 400);
    EXPECT_EQ(lights->firstLightOf(5), int(capacity));
    EXPECT_EQ(lights->tornadoOf(502), 4);

    auto positions = [&] {
        return gltest::bufferContents<float>(*lights->lightGeometry->posBufferPtr, capacity * 4);
    };
    const std::vector<float> before = positions();
    for (int frame = 1; frame <= 30; frame++) {
        lights->timer->time = frame / 30.0;
        lights->tornadoAnimation();
    }
    const std::vector<float> after = positions();
    for (int i = 0; i < capacity; i++) {
        float centre[3];
        LightTornados::tornadoCentre(lights->tornadoOf(i), distance, centre);
        const float dx = after[i * 4] - centre[0], dz = after[i * 4 + 2] - centre[2];
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), radius + 0.01f) << "light " << i;
        EXPECT_GT(std::abs(after[i * 4] - before[i * 4]) +
                      std::abs(after[i * 4 + 2] - before[i * 4 + 2]),
                  0.5f)
            << "light " << i << " must move";
    }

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

} // namespace
