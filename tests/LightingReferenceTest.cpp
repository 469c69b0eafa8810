// The CPU reference of the lighting (ReferenceLighting.h) against the worked example: one
// surface lit by one light, in every light kind.
#include "ReferenceLighting.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using reference::Vec3;

// The reference itself gives the light colours and the pixels of the worked example: a surface
// at (0, 0, -20) facing the eye, albedo (0.6, 0.4, 0.2), lit by light 0 from (3.6, 0, -15.2),
// a spot pointing along (-0.3, 0, -1) with the fourth value 0.01.
TEST(ReferenceLightingTest, GivesTheWorkedExamplesValues) {
    const Vec3 colours[] = {{1.000, 0.558, 0.150}, {0.310, 0.150, 1.000}, {0.238, 1.000, 0.150},
                            {1.000, 0.150, 0.486}, {0.150, 0.734, 1.000}, {0.982, 1.000, 0.150},
                            {0.770, 0.150, 1.000}, {0.150, 1.000, 0.522}, {1.000, 0.274, 0.150},
                            {0.150, 0.274, 1.000}};
    for (int i = 0; i < 10; i++) {
        const Vec3 c = reference::lightColour(i);
        EXPECT_NEAR(c.x, colours[i].x, 5e-4) << "light " << i;
        EXPECT_NEAR(c.y, colours[i].y, 5e-4) << "light " << i;
        EXPECT_NEAR(c.z, colours[i].z, 5e-4) << "light " << i;
    }

    const reference::Surface surface{{0, 0, -20}, {0, 0, 1}, {0.6, 0.4, 0.2}};
    const reference::Light light{{3.6, 0, -15.2}, reference::normalize({-0.3, 0, -1}), 0.01, 0};
    const reference::Material material;
    struct Row {
        LightKind kind;
        IlluminationModel model;
        double reach;
        std::array<int, 3> pixel;
    };
    using K = LightKind;
    using M = IlluminationModel;
    const Row rows[] = {
        {K::Local, M::Phong, 1.1290, {190, 88, 32}},
        {K::Local, M::BlinnPhong, 1.1290, {248, 121, 40}},
        {K::Local, M::CookTorrance, 1.1290, {191, 89, 32}},
        {K::Local, M::Gooch, 1.1290, {165, 104, 57}},
        {K::Global, M::Phong, 0.0558, {54, 37, 25}},
        {K::Global, M::Gooch, 0.0558, {56, 43, 51}},
        {K::Spot, M::Phong, 1.1903, {197, 91, 32}},
        {K::Spot, M::BlinnPhong, 1.1903, {255, 125, 41}},
        {K::Spot, M::CookTorrance, 1.1903, {199, 92, 32}},
        {K::Spot, M::Gooch, 1.1903, {169, 107, 57}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(kindName(row.kind)) + " " + modelName(row.model));
        EXPECT_NEAR(reference::reach(row.kind, surface.position, light, material), row.reach, 1e-4);
        EXPECT_EQ(
            reference::windowPixel(
                row.model, reference::radiance(row.model, row.kind, surface, {light}, material)),
            row.pixel);
    }
}

} // namespace
