// The tiled states' light lists against an expectation worked out here on the CPU from the
// frame's own depth buffer and the lights' places: every tile lists every light that reaches
// one of its pixels, no light that lies wholly outside the tile's depth range, no light twice,
// and a tile that all 500 lights reach lists all 500.
#include "LightingFixture.h"

#include "ShaderConstants.h"
#include "TiledShader.h"

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using lightingtest::LightingFixture;
using lightingtest::LightPlacement;
using lightingtest::Scene;
using lightingtest::stateFor;

// The reaches of Lights.glsl.
constexpr float localRadius = 15.0f, spotRange = 30.0f, spotHalfAngle = 0.42f, spotWidening = 10.0f;

struct Vec3 {
    float x, y, z;
};
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(Vec3 a) { return std::sqrt(dot(a, a)); }

struct Light {
    Vec3 centre;    // eye space
    Vec3 direction; // eye space, unit
    float fourth;
};

struct ListCase {
    const char* name;
    LightKind kind;
    unsigned short numLights;
    bool clustered;    // every light at one place
    bool reachedByAll; // some tile must be reached by every light
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class TiledListsTest : public LightingFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(TiledListsTest, ListEveryLightThatReachesATileAndNoneOutOfItsDepths) {
    const ListCase& c = GetParam();
    if (c.clustered)
        Scene::placeLights(std::vector<LightPlacement>(c.numLights, LightPlacement{2, 2, 8}));
    else
        Scene::placeLights(lightingtest::testLights());
    const std::string name = std::string("Phong") + kindName(c.kind);
    auto* state = dynamic_cast<TiledShader*>(stateFor(name, ShadingMethod::Tiled));
    ASSERT_NE(state, nullptr);
    scene->render(state, c.numLights);

    // The frame's depth: the pre-pass's, which the lit pass only met again.
    std::vector<float> depth(size_t(width) * height);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    float modelView[16], projection[16];
    scene->setView();
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // The lights as the light geometry holds them, into eye space here.
    std::vector<float> positions(4 * size_t(c.numLights)), directions(4 * size_t(c.numLights));
    Geometry* geometry = LightTornados::getPointer()->lightGeometry;
    glBindBuffer(GL_ARRAY_BUFFER, *geometry->posBufferPtr);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(positions.size() * 4), positions.data());
    glBindBuffer(GL_ARRAY_BUFFER, *geometry->texCoordsBufferPtr);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(directions.size() * 4), directions.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    auto transform = [&](const float* v, float w) {
        Vec3 r;
        float* out[3] = {&r.x, &r.y, &r.z};
        for (int row = 0; row < 3; row++)
            *out[row] = modelView[row] * v[0] + modelView[4 + row] * v[1] +
                        modelView[8 + row] * v[2] + modelView[12 + row] * w;
        return r;
    };
    std::vector<Light> lights;
    for (int i = 0; i < c.numLights; i++) {
        Vec3 d = transform(&directions[4 * i], 0.0f);
        const float l = length(d);
        lights.push_back({transform(&positions[4 * i], 1.0f),
                          {d.x / l, d.y / l, d.z / l},
                          directions[4 * i + 3]});
    }

    // The lists as the GL holds them.
    glMemoryBarrier(GL_TEXTURE_UPDATE_BARRIER_BIT);
    const int tilesX = state->tilesX, tilesY = state->tilesY;
    ASSERT_EQ(tilesX, (width + 7) / 8);
    ASSERT_EQ(tilesY, (height + 7) / 8);
    std::vector<GLuint> counts(size_t(tilesX) * tilesY);
    const int columns = shaderconstants::tileListColumns, rows = shaderconstants::tileListRows;
    std::vector<GLushort> lists(counts.size() * columns * rows);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, state->tileCountsTex);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED_INTEGER, GL_UNSIGNED_INT, counts.data());
    glBindTexture(GL_TEXTURE_2D, state->tileListsTex);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT, lists.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    // A pixel's surface point in eye space, from its depth (the view is gluPerspective's).
    auto surfaceAt = [&](int x, int y) {
        const float ndcZ = 2.0f * depth[size_t(y) * width + x] - 1.0f;
        const float z = -projection[14] / (ndcZ + projection[10]);
        const float ndcX = (float(x) + 0.5f) / float(width) * 2.0f - 1.0f;
        const float ndcY = (float(y) + 0.5f) / float(height) * 2.0f - 1.0f;
        return Vec3{ndcX * -z / projection[0], ndcY * -z / projection[5], z};
    };
    auto reaches = [&](const Light& light, Vec3 p) {
        const Vec3 toSurface = p - light.centre;
        const float distance = length(toSurface);
        switch (c.kind) {
        case LightKind::Local:
            return distance < localRadius * 0.999f;
        case LightKind::Spot: {
            const float half =
                spotHalfAngle + spotWidening * std::fmin(std::fmax(light.fourth, 0.0f), 0.03f);
            return distance < spotRange * 0.999f &&
                   dot(toSurface, light.direction) > distance * std::cos(half * 0.999f);
        }
        case LightKind::Global:
            break;
        }
        return true;
    };
    const float reach = c.kind == LightKind::Spot ? spotRange : localRadius;

    int tilesReachedByAll = 0, listed = 0;
    for (int ty = 0; ty < tilesY; ty++)
        for (int tx = 0; tx < tilesX; tx++) {
            const std::string tile =
                name + " tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ")";
            std::vector<bool> mustReach(c.numLights, c.kind == LightKind::Global);
            float nearest = -1e30f, farthest = 1e30f;
            bool covered = false;
            for (int y = ty * 8; y < std::min(ty * 8 + 8, height); y++)
                for (int x = tx * 8; x < std::min(tx * 8 + 8, width); x++) {
                    if (depth[size_t(y) * width + x] >= 1.0f)
                        continue;
                    const Vec3 p = surfaceAt(x, y);
                    covered = true;
                    nearest = std::max(nearest, p.z);
                    farthest = std::min(farthest, p.z);
                    for (int i = 0; i < c.numLights; i++)
                        if (!mustReach[i] && reaches(lights[i], p))
                            mustReach[i] = true;
                }
            const size_t t = size_t(ty) * tilesX + tx;
            ASSERT_LE(counts[t], c.numLights) << tile;
            std::set<int> list;
            for (GLuint e = 0; e < counts[t]; e++) {
                const size_t texel = (size_t(ty) * rows + e / columns) * size_t(tilesX * columns) +
                                     size_t(tx) * columns + e % columns;
                const int index = lists[texel];
                ASSERT_LT(index, c.numLights) << tile;
                EXPECT_TRUE(list.insert(index).second)
                    << tile << " lists light " << index << " twice";
                if (c.kind == LightKind::Global)
                    continue;
                // Within the tile's depth range, give or take the lists' rounding room.
                const float z = lights[index].centre.z, margin = reach * 0.02f + 0.05f;
                EXPECT_TRUE(covered && z - reach - margin <= nearest &&
                            z + reach + margin >= farthest)
                    << tile << " lists light " << index << " at depth " << z << ", its depths "
                    << farthest << " to " << nearest;
            }
            int reachedBy = 0;
            for (int i = 0; i < c.numLights; i++) {
                reachedBy += mustReach[i];
                if (mustReach[i]) {
                    EXPECT_TRUE(list.count(i)) << tile << " lacks light " << i;
                }
            }
            tilesReachedByAll += reachedBy == c.numLights;
            listed += int(list.size());
        }
    std::printf("[ lists    ] %s: %d entries over %d tiles, %d tiles reached by all %d lights\n",
                c.name, listed, tilesX * tilesY, tilesReachedByAll, c.numLights);
    EXPECT_GT(listed, 0);
    if (c.reachedByAll) {
        EXPECT_GT(tilesReachedByAll, 0) << "no tile that every light reaches";
    }
}

INSTANTIATE_TEST_SUITE_P(
    LightKinds, TiledListsTest,
    ::testing::Values(ListCase{"Local", LightKind::Local, 100, false, false},
                      ListCase{"Spot", LightKind::Spot, 100, false, false},
                      ListCase{"Global", LightKind::Global, 24, false, true},
                      ListCase{"LocalAll500", LightKind::Local, 500, true, true},
                      ListCase{"Spot500AtOnePlace", LightKind::Spot, 500, true, false},
                      ListCase{"GlobalAll500", LightKind::Global, 500, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
