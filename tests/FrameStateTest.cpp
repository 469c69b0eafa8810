// The GL state a frame leaves behind, forward or deferred: what the program set once at start
// (setFixedGlState), what the next pass, the light sprites and the overlay expect, and what no
// pass may leave changed (texture units and bindings, capture, scissor, the attribute and matrix
// stacks). The frames of all states of a method run back to back as in the program, with
// nothing reset between them.
#include "LightingFixture.h"

#include "ShadingStateTable.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using lightingtest::LightingFixture;
using lightingtest::Scene;
using lightingtest::stateFor;

class FrameStateTest : public LightingFixture,
                       public ::testing::WithParamInterface<ShadingMethod> {};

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
    {"alpha test", GL_ALPHA_TEST, GL_FALSE},
    {"scissor test", GL_SCISSOR_TEST, GL_FALSE},
    {"rasterizer discard", GL_RASTERIZER_DISCARD, GL_FALSE},
    {"2D texturing", GL_TEXTURE_2D, GL_FALSE},
    {"point sprites", GL_POINT_SPRITE, GL_FALSE},
    {"line width", GL_LINE_WIDTH, 1},
    // Set once at start for the sprites and additive passes.
    {"blend source", GL_BLEND_SRC_RGB, GL_ONE},
    {"blend destination", GL_BLEND_DST_RGB, GL_ONE},
    {"blend source alpha", GL_BLEND_SRC_ALPHA, GL_ONE},
    {"blend destination alpha", GL_BLEND_DST_ALPHA, GL_ONE},
    {"blend equation", GL_BLEND_EQUATION_RGB, GL_FUNC_ADD},
    {"point size", GL_POINT_SIZE, 15},
    {"face culling", GL_CULL_FACE, GL_FALSE},
    {"stencil test", GL_STENCIL_TEST, GL_FALSE},
    {"polygon offset", GL_POLYGON_OFFSET_FILL, GL_FALSE},
    {"program point size", GL_PROGRAM_POINT_SIZE, GL_FALSE},
    {"draw buffer", GL_DRAW_BUFFER, GL_BACK},
    {"read buffer", GL_READ_BUFFER, GL_BACK},
    {"vertex array", GL_VERTEX_ARRAY, GL_FALSE},
    {"normal array", GL_NORMAL_ARRAY, GL_FALSE},
    {"texture coordinate array", GL_TEXTURE_COORD_ARRAY, GL_FALSE},
    {"draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING, 0},
    {"read framebuffer", GL_READ_FRAMEBUFFER_BINDING, 0},
    {"program pipeline", GL_PROGRAM_PIPELINE_BINDING, 0},
    {"current program", GL_CURRENT_PROGRAM, 0},
    {"active texture unit", GL_ACTIVE_TEXTURE, GL_TEXTURE0},
    {"texture buffer's buffer", GL_TEXTURE_BUFFER_BINDING, 0},
    {"capture buffer", GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0},
    {"vertex buffer", GL_ARRAY_BUFFER_BINDING, 0},
    {"index buffer", GL_ELEMENT_ARRAY_BUFFER_BINDING, 0},
    {"pixel unpack buffer", GL_PIXEL_UNPACK_BUFFER_BINDING, 0},
    {"pixel pack buffer", GL_PIXEL_PACK_BUFFER_BINDING, 0},
    {"matrix mode", GL_MATRIX_MODE, GL_MODELVIEW},
    {"attribute stack", GL_ATTRIB_STACK_DEPTH, 0},
    {"client attribute stack", GL_CLIENT_ATTRIB_STACK_DEPTH, 0},
    {"model-view stack", GL_MODELVIEW_STACK_DEPTH, 1},
    {"projection stack", GL_PROJECTION_STACK_DEPTH, 1},
};

// Every texture unit's 2D, rectangle and buffer texture, in that order.
std::vector<GLint> textureBindings(GLint units) {
    std::vector<GLint> bindings;
    for (GLint unit = 0; unit < units; unit++) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (GLenum binding :
             {GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_RECTANGLE, GL_TEXTURE_BINDING_BUFFER}) {
            GLint texture = -1;
            glGetIntegerv(binding, &texture);
            bindings.push_back(texture);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    return bindings;
}

TEST_P(FrameStateTest, FramesLeaveTheProgramsGlState) {
    const ShadingMethod method = GetParam();
    Scene::placeLights(lightingtest::testLights());
    setFixedGlState();
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // The programs' samplers take units from 0 (fragment), 8 (geometry) and 12 (vertex) on.
    units = std::min(units, 32);
    // The frames find no texture bound (making the states left some) and must leave none.
    for (GLint unit = 0; unit < units; unit++) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (GLenum target : {GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE, GL_TEXTURE_BUFFER})
            glBindTexture(target, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    const std::vector<GLint> bindingsBefore = textureBindings(units);
    for (LightKind kind : lightKinds)
        for (IlluminationModel model : illuminationModels)
            for (unsigned short numLights : {0, 24}) {
                const std::string name = std::string(modelName(model)) + kindName(kind);
                SCOPED_TRACE(name + ", " + std::to_string(numLights) + " lights");
                scene->frame(stateFor(name, method), numLights);
                for (const Expected& e : expected) {
                    GLint value = -1;
                    glGetIntegerv(e.name, &value);
                    EXPECT_EQ(value, e.value) << e.what;
                }
                // The tiled states' light lists, bound as images while a frame reads them.
                for (GLuint unit : {0u, 1u}) {
                    GLint image = -1;
                    glGetIntegeri_v(GL_IMAGE_BINDING_NAME, unit, &image);
                    EXPECT_EQ(image, 0) << "image on unit " << unit;
                }
                const std::vector<GLint> bindings = textureBindings(units);
                const char* const targets[] = {"2D", "rectangle", "buffer"};
                for (size_t i = 0; i < bindings.size(); i++)
                    EXPECT_EQ(bindings[i], bindingsBefore[i])
                        << targets[i % 3] << " texture on unit " << i / 3;
                // The depth pre-pass and the G-buffer's targets switch writes off and on.
                GLboolean colourWrites[4] = {};
                glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
                for (int c = 0; c < 4; c++)
                    EXPECT_TRUE(colourWrites[c]) << "colour writes, channel " << c;
                GLint viewport[4] = {};
                glGetIntegerv(GL_VIEWPORT, viewport);
                EXPECT_EQ(viewport[0], 0);
                EXPECT_EQ(viewport[1], 0);
                EXPECT_EQ(viewport[2], width);
                EXPECT_EQ(viewport[3], height);
            }
}

INSTANTIATE_TEST_SUITE_P(Methods, FrameStateTest,
                         ::testing::Values(ShadingMethod::Traditional, ShadingMethod::Deferred,
                                           ShadingMethod::Tiled),
                         [](const auto& info) {
                             return info.param == ShadingMethod::Deferred ? "Deferred"
                                    : info.param == ShadingMethod::Tiled  ? "Tiled"
                                                                          : "Forward";
                         });

} // namespace
