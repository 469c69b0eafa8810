// The GL state a deferred frame leaves behind: what the program set once at start
// (setFixedGlState) and what the next pass, the light sprites, and the overlay expect. The
// frames run back to back as in the program, with nothing reset between them.
#include "LightingFixture.h"

#include <GL/freeglut.h>

#include <string>

namespace {

using lightingtest::LightingFixture;
using lightingtest::Scene;
using lightingtest::stateFor;

class DeferredStateTest : public LightingFixture {};

TEST_F(DeferredStateTest, FramesLeaveTheProgramsGlState) {
    struct Expected {
        const char* what;
        GLenum name;
        GLint value;
    };
    const Expected expected[] = {
        {"depth test", GL_DEPTH_TEST, GL_TRUE},
        {"depth function", GL_DEPTH_FUNC, GL_LEQUAL},
        {"depth writes", GL_DEPTH_WRITEMASK, GL_TRUE},
        {"blending", GL_BLEND, GL_FALSE},
        {"line width", GL_LINE_WIDTH, 1},
        {"draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING, 0},
        {"read framebuffer", GL_READ_FRAMEBUFFER_BINDING, 0},
        {"program pipeline", GL_PROGRAM_PIPELINE_BINDING, 0},
        {"current program", GL_CURRENT_PROGRAM, 0},
    };
    const char* const states[] = {"PhongLocal",         "BlinnPhongLocal",  "CookTorranceLocal",
                                  "GoochLocal",         "PhongGlobal",      "BlinnPhongGlobal",
                                  "CookTorranceGlobal", "GoochGlobal",      "PhongSpot",
                                  "BlinnPhongSpot",     "CookTorranceSpot", "GoochSpot"};
    Scene::placeLights(lightingtest::testLights());
    setFixedGlState();
    for (const char* name : states)
        for (unsigned short numLights : {0, 24}) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(numLights) + " lights");
            scene->frame(stateFor(name, true), numLights);
            for (const Expected& e : expected) {
                GLint value = -1;
                glGetIntegerv(e.name, &value);
                EXPECT_EQ(value, e.value) << e.what;
            }
            GLint viewport[4] = {};
            glGetIntegerv(GL_VIEWPORT, viewport);
            EXPECT_EQ(viewport[0], 0);
            EXPECT_EQ(viewport[1], 0);
            EXPECT_EQ(viewport[2], width);
            EXPECT_EQ(viewport[3], height);
        }
}

} // namespace
