/*
 * Builds a ground slab and four boxes sharing one checker texture, and draws them through the
 * program's own object drawing with whichever shading state a test passes in. A Scene owns its
 * geometry and texture, so a GL context must be current from its construction to its destruction.
 * Light positions are not part of a Scene: they go into the one light buffer that LightTornados
 * holds, stay there until overwritten, and so must be placed before the frame that is to show
 * them.
 */
#include "LightingScene.h"

#include "Demonstration.h"

#include <GL/freeglut.h>

#include <cmath>

namespace lightingtest {
namespace {

// A box of the given half sizes centred at c, with outward normals and unit texture
// coordinates per face.
Geometry* makeBox(float cx, float cy, float cz, float hx, float hy, float hz) {
    // Signs that scale the half sizes. Faces come in the same order as the normals below, and each
    // runs counter-clockwise seen from outside, so a reordered row would turn its face inside out.
    static const float corners[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
    };
    static const float normals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                        {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<float> p, n, t;
    std::vector<GLuint> indices;
    for (int f = 0; f < 6; f++) {
        // Faces share no vertices, since their normals differ: the third face starts at vertex 8,
        // and a box has 24 vertices and 36 indices.
        const GLuint base = GLuint(p.size() / 3);
        for (int v = 0; v < 4; v++) {
            p.insert(p.end(), {cx + hx * corners[f][v][0], cy + hy * corners[f][v][1],
                               cz + hz * corners[f][v][2]});
            n.insert(n.end(), {normals[f][0], normals[f][1], normals[f][2]});
            // Scaled by hx and hy on every face. The last box has hy = 4, so v reaches 0.25 on its
            // front, and the texture's low-alpha row, v below 0.125, covers the lower half.
            t.insert(t.end(), {uv[v][0] * hx / 16, uv[v][1] * hy / 16});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Geometry* box = new Geometry(GLuint(p.size() / 3), GLuint(indices.size()));
    box->setPositions(ThreeComponents, p.data(), GL_STATIC_DRAW);
    box->setTexCoords(TwoComponents, t.data(), GL_STATIC_DRAW);
    box->setNormals(n.data(), GL_STATIC_DRAW);
    box->setIndices(GL_TRIANGLES, indices.data(), GL_STATIC_DRAW);
    return box;
}

// A soft-coloured checker with full alpha but for the lowest row of squares, whose alpha is
// below the scene's rejection threshold.
GLuint makeTexture() {
    const int size = 64;
    std::vector<unsigned char> texels(size * size * 4);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            unsigned char* t = &texels[(y * size + x) * 4];
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            t[0] = light ? 200 : 120;
            t[1] = light ? 190 : 140;
            t[2] = light ? 170 : 110;
            t[3] = y < 8 ? 100 : 255;
        }
    // Nearest filtering keeps alpha at exactly 100 or 255, with no blends in between at the edge
    // of the lowest row.
    return gltest::makeRgbaTexture(size, size, texels, GL_NEAREST);
}

} // namespace

Scene::Scene() {
    texture = makeTexture();
    // The slab's top is at y = 0, and each box below has its centre as high as its half height, so
    // it stands on the ground.
    objects.push_back(makeBox(0, -1, 0, 120, 1, 120)); // the ground
    objects.push_back(makeBox(-20, 8, -10, 8, 8, 8));
    objects.push_back(makeBox(15, 5, 5, 5, 5, 12));
    objects.push_back(makeBox(30, 12, -30, 6, 12, 6));
    // Must stay last: frame() hands the last object over as the alpha-tested one.
    objects.push_back(makeBox(0, 4, 25, 14, 4, 3)); // alpha-tested
    for (Geometry* object : objects)
        object->texture = texture;
}

Scene::~Scene() {
    for (Geometry* object : objects)
        delete object;
    glDeleteTextures(1, &texture);
}

void Scene::setView() const {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, 0, 5, 0, 0, 1, 0);
}

void Scene::render(ShadingState* state, unsigned short numLights, bool sprites) const {
    // The program's fixed depth state, for this frame only.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    frame(state, numLights);
    if (sprites) {
        LightTornados* lights = LightTornados::getPointer();
        const unsigned short inUse = lights->numLights;
        // The count is shared by all users of LightTornados, so it is changed only for this draw
        // and then put back.
        lights->numLights = numLights;
        lights->drawLightSources();
        lights->numLights = inUse;
    }
    // Back to OpenGL's defaults, not to whatever was set before the call.
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
}

void Scene::frame(ShadingState* state, unsigned short numLights) const {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setView();
    state->setNumLights(numLights);
    state->activate();
    // Four plain objects, then the alpha-tested one; the list must not be empty, as back() needs
    // an element.
    Demonstration::drawObjects(state, objects.data(), int(objects.size()) - 1, &objects.back(), 1);
    state->deactivate();
}

void Scene::placeLights(const std::vector<LightPlacement>& lights) {
    std::vector<float> positions;
    for (const LightPlacement& light : lights)
        positions.insert(positions.end(), {light.x, light.y, light.z, 1});
    // Four floats a light, so 24 lights overwrite the first 384 bytes and later ones keep their
    // places. The buffer must already be that large, or OpenGL rejects the write.
    glBindBuffer(GL_ARRAY_BUFFER, *LightTornados::getPointer()->lightGeometry->posBufferPtr);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(positions.size() * sizeof(float)),
                    positions.data());
}

std::vector<LightPlacement> testLights() {
    std::vector<LightPlacement> lights = {
        {-5, 6, 10}, {12, 14, 12}, {-22, 20, -10}, {25, 8, -15},  {0, 3, 28},
        {8, 30, 60}, {-3, 40, 85}, {40, 25, 10},   {-45, 10, 30}, {20, 4, 40},
    };
    // A ring of further lights over the ground.
    for (int i = 0; i < 14; i++) {
        // The last angle is 13 * 0.45 = 5.85, short of a full turn, so no two lights coincide.
        // Heights cycle through 5, 9, 13, 17 and 21.
        const float a = float(i) * 0.45f;
        lights.push_back({45 * std::cos(a), 5 + float(i % 5) * 4, 45 * std::sin(a) - 10});
    }
    return lights;
}

} // namespace lightingtest
