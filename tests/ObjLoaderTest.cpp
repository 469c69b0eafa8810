// The OBJ loader: fan triangulation, vertex merging, generated normals with their crease,
// fitting, and failure without touching the outputs.
#include "objloader/ObjLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The path is relative, so the tests have to run from the directory that holds tests/; started
// elsewhere, the fixture loads fail.
const std::string kFixtures = "tests/fixtures/obj/";

using Vec3 = std::array<float, 3>;

float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The loader's outputs, freed on destruction.
struct Model : ObjModel {
    // The accessors take an output vertex number, not a file vertex number, and check no bounds: v
    // must be below vertexCount, and the model must have been loaded.
    Vec3 position(unsigned int v) const { return at(positions, v); }
    Vec3 normal(unsigned int v) const { return at(normals, v); }
    Vec3 tangent(unsigned int v) const { return at(tangents, v); }
    Vec3 binormal(unsigned int v) const { return at(binormals, v); }
    std::array<float, 2> texCoord(unsigned int v) const {
        return {texCoords[2 * v], texCoords[2 * v + 1]};
    }

private:
    static Vec3 at(const float* a, unsigned int v) {
        return {a[3 * v], a[3 * v + 1], a[3 * v + 2]};
    }
};

// Both loader functions have the same signature, so one pointer selects between them. The outputs
// go straight into the fields of m, and each test passes a fresh Model.
bool load(const std::string& file, Model& m, bool unitized = false) {
    auto loader = unitized ? LoadObjModelUnitized : LoadObjModel;
    return loader(file.c_str(), m.vertexCount, m.indexCount, m.indices, m.positions, m.normals,
                  m.tangents, m.binormals, m.texCoords);
}

// The `v` records of an OBJ file, so that output vertices can be traced back to them.
std::vector<Vec3> filePositions(const std::string& file) {
    std::ifstream in(file);
    std::vector<Vec3> result;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        Vec3 p;
        // The tag must equal "v" exactly, which keeps vt and vn records out. A record counts only
        // when three numbers follow, and a file that cannot be opened gives an empty list.
        if (words >> tag && tag == "v" && words >> p[0] >> p[1] >> p[2])
            result.push_back(p);
    }
    return result;
}

// The comparison is exact, so it suits unfitted loads only: fitting moves and scales the
// positions, and the lookup would then give -1. It also needs the loader to read a decimal to the
// same float as the stream does. If the file repeats a position, the first record's number is
// returned.
int fileVertexAt(const std::vector<Vec3>& file, const Vec3& p) {
    for (size_t i = 0; i < file.size(); ++i)
        if (file[i] == p)
            return static_cast<int>(i);
    return -1;
}

// Written under a name of this process's own: ctest runs the cases in parallel processes.
std::string writeTemp(const std::string& name, const std::string& contents) {
    const std::string path =
        ::testing::TempDir() + "objloader_" + std::to_string(getpid()) + "_" + name;
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before a loader opens the path. Binary mode keeps the bytes as given, which matters for the
    // garbage case.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

// A zero vector fails here with length 0, and so does a NaN, since no comparison with NaN holds.
void expectUnit(const Vec3& v, const char* what, unsigned int vertex) {
    EXPECT_NEAR(std::sqrt(dot(v, v)), 1.0f, 1e-5f) << what << " of vertex " << vertex;
}

// ---------------------------------------------------------------------------------------------

struct FanCase {
    const char* file;
    std::vector<std::array<int, 3>> triangles; // file vertex numbers from 0
};

class FanTriangulation : public ::testing::TestWithParam<FanCase> {};

// Output vertices may come in any order, because each index is traced back through its position to
// a file vertex. The order of triangles and of corners within them does count: {1, 2, 0} in place
// of {0, 1, 2} would fail although it is the same triangle.
TEST_P(FanTriangulation, FansAroundTheFirstCorner) {
    const std::string file = kFixtures + GetParam().file;
    Model m;
    ASSERT_TRUE(load(file, m));
    const std::vector<Vec3> vs = filePositions(file);
    // The loop below reads three indices for each expected triangle, so a wrong count has to stop
    // the test here. The hexagon's 4 triangles need 12 indices.
    ASSERT_EQ(m.indexCount, 3 * GetParam().triangles.size());
    for (size_t t = 0; t < GetParam().triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(fileVertexAt(vs, m.position(m.indices[3 * t + k])),
                      GetParam().triangles[t][k])
                << "triangle " << t << " corner " << k;
}

// A concave quad would be split at its reflex corner by an ear-clipping triangulation.
INSTANTIATE_TEST_SUITE_P(Faces, FanTriangulation,
                         ::testing::Values(FanCase{"concave_quad.obj", {{0, 1, 2}, {0, 2, 3}}},
                                           FanCase{"hexagon.obj",
                                                   {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}}));

TEST(ObjLoader, FittingCentresTheBoxWithHalfDiagonalTwo) {
    // Half extents (2, 1, 2): r = 3, factor 2/3.
    Model m;
    ASSERT_TRUE(load(kFixtures + "box_4x2x4.obj", m, true));
    // The checks on absolute values would also hold if all vertices sat in one corner. Collecting
    // the sign patterns shows that all eight corners of the box are there, centred on the origin.
    std::set<std::array<int, 3>> signs;
    for (unsigned int v = 0; v < m.vertexCount; ++v) {
        const Vec3 p = m.position(v);
        EXPECT_NEAR(std::fabs(p[0]), 4.0f / 3.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(p[1]), 2.0f / 3.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(p[2]), 4.0f / 3.0f, 1e-6f);
        signs.insert({p[0] > 0, p[1] > 0, p[2] > 0});
    }
    EXPECT_EQ(signs.size(), 8u);
}

TEST(ObjLoader, UnfittedLoadKeepsTheFilesCoordinates) {
    Model m;
    ASSERT_TRUE(load(kFixtures + "box_4x2x4.obj", m));
    const std::vector<Vec3> vs = filePositions(kFixtures + "box_4x2x4.obj");
    for (unsigned int v = 0; v < m.vertexCount; ++v)
        EXPECT_GE(fileVertexAt(vs, m.position(v)), 0) << "vertex " << v;
}

// The box of a single point has a half diagonal of 0, so the usual factor of 2 / r has no finite
// value. The positions must come out as zeros; a NaN would fail the comparison.
TEST(ObjLoader, FittingMovesCoincidentPositionsToTheOrigin) {
    const std::string file = writeTemp("point.obj", "v 5 6 7\nf 1 1 1\n");
    Model m;
    ASSERT_TRUE(load(file, m, true));
    for (unsigned int v = 0; v < m.vertexCount; ++v)
        EXPECT_EQ(m.position(v), (Vec3{0, 0, 0}));
}

TEST(ObjLoader, CubeWithoutNormalsKeepsSharpEdges) {
    Model m;
    ASSERT_TRUE(load(kFixtures + "cube.obj", m));
    // Neighbouring faces meet at 90 degrees, beyond the crease, so each of the 8 corners is split
    // into 3 vertices, one per face: 24. Six faces of two triangles give 36 indices.
    EXPECT_EQ(m.vertexCount, 24u);
    EXPECT_EQ(m.indexCount, 36u);
    // The set compares floats exactly, so the six directions also require that the four corners of
    // a face carry identical normals.
    std::set<Vec3> directions;
    for (unsigned int v = 0; v < m.vertexCount; ++v) {
        const Vec3 n = m.normal(v);
        directions.insert(n);
        // Outward along the axis of the face: the normal is the face direction of a corner.
        EXPECT_NEAR(dot(n, m.position(v)), 1.0f, 1e-6f) << "vertex " << v;
        // The absolute components of a unit vector add up to 1 only if it lies along an axis;
        // (0.6, 0.8, 0) would give 1.4.
        EXPECT_NEAR(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0f, 1e-6f);
    }
    EXPECT_EQ(directions.size(), 6u);
}

// A ridge along x made of two triangles sloping down to either side by `slope` degrees; the
// triangles' widths across the ridge set their areas.
std::string roof(float slopeDegrees, float leftWidth, float rightWidth) {
    const float s = slopeDegrees * 3.14159265f / 180.0f;
    std::ostringstream out;
    // The ridge runs from (0, 0, 0) to (1, 0, 0), y goes across it and z is up. The windings 1 3 2
    // and 1 2 4 make both normals point upwards, (0, -sin, cos) on the left and (0, sin, cos) on
    // the right. Reversing one of them would change the angle between the faces and with it the
    // crease cases.
    out << "v 0 0 0\nv 1 0 0\n"
        << "v 0 " << -leftWidth * std::cos(s) << " " << -leftWidth * std::sin(s) << "\n"
        << "v 0 " << rightWidth * std::cos(s) << " " << -rightWidth * std::sin(s) << "\n"
        << "f 1 3 2\nf 1 2 4\n";
    return out.str();
}

struct CreaseCase {
    float slope;           // each side's slope; the faces' normals differ by twice it
    unsigned int vertices; // 4 when the ridge is shared, 6 when it stays sharp
};

class Crease : public ::testing::TestWithParam<CreaseCase> {};

// The file has four vertices. A split doubles the two on the ridge, which makes six, while the two
// triangles keep their six indices either way.
TEST_P(Crease, SplitsTheRidgeOnlyBeyondSixtyDegrees) {
    const std::string file = writeTemp("roof.obj", roof(GetParam().slope, 1, 1));
    Model m;
    ASSERT_TRUE(load(file, m));
    EXPECT_EQ(m.vertexCount, GetParam().vertices);
    EXPECT_EQ(m.indexCount, 6u);
}

// The normals differ by 20, 50, 70 and 120 degrees. No case sits at exactly 60, where rounding
// could decide the outcome.
INSTANTIATE_TEST_SUITE_P(Angles, Crease,
                         ::testing::Values(CreaseCase{10, 4}, CreaseCase{25, 4}, CreaseCase{35, 6},
                                           CreaseCase{60, 6}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // whole number. Two slopes with the same whole part would get the
                             // same name, which the framework rejects.
                             return "Slope" + std::to_string(int(info.param.slope));
                         });

TEST(ObjLoader, SmoothNormalsAreWeightedByArea) {
    // Faces tilted by +-20 degrees with areas 1 : 3: the ridge normal leans to the larger face,
    // at atan(tan(20) / 2) from the vertical, not straight up as an unweighted mean would be.
    const std::string file = writeTemp("roof_weighted.obj", roof(20, 1, 3));
    Model m;
    ASSERT_TRUE(load(file, m));
    // The normals are 40 degrees apart, so the ridge must be shared. Split ridge vertices would
    // carry their own face's normal and the check below would have nothing averaged to look at.
    ASSERT_EQ(m.vertexCount, 4u);
    // The area-weighted sum is 1 * (0, -sin, cos) + 3 * (0, sin, cos) = (0, 2 sin, 4 cos), whose
    // tangent from the vertical is tan(20) / 2. That is a lean of about 10.3 degrees.
    const float lean = std::atan(std::tan(20.0f * 3.14159265f / 180.0f) * 0.5f);
    for (unsigned int v = 0; v < m.vertexCount; ++v) {
        const Vec3 p = m.position(v), n = m.normal(v);
        // The exact comparison works because the file writes the ridge's y as a plain 0, while the
        // outer vertices lie at about -0.94 and 2.82.
        if (p[1] != 0.0f)
            continue; // only the ridge vertices see both faces
        EXPECT_NEAR(n[0], 0.0f, 1e-5f);
        EXPECT_NEAR(n[1], std::sin(lean), 1e-5f);
        EXPECT_NEAR(n[2], std::cos(lean), 1e-5f);
    }
}

struct CornerFormCase {
    const char* file;
    bool givesTexCoords;
    bool givesNormals;
};

class CornerForms : public ::testing::TestWithParam<CornerFormCase> {};

TEST_P(CornerForms, UseWhatTheFileGives) {
    // The file's triangle lies in the xy plane, counter-clockwise: generated normals are
    // (0, 0, 1). Given normals are (0, 3, 0) and given texture coordinates follow the vertices.
    const std::array<std::array<float, 2>, 3> givenUv = {
        {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 1}}};
    const std::string file = kFixtures + GetParam().file;
    Model m;
    ASSERT_TRUE(load(file, m));
    ASSERT_EQ(m.vertexCount, 3u);
    ASSERT_EQ(m.indexCount, 3u);
    const std::vector<Vec3> vs = filePositions(file);
    for (unsigned int v = 0; v < m.vertexCount; ++v) {
        const int fileVertex = fileVertexAt(vs, m.position(v));
        // The number indexes givenUv below, so a vertex that is not found must end the test here.
        ASSERT_GE(fileVertex, 0);
        // The given normal of length 3 is expected back at unit length.
        const Vec3 expectedNormal = GetParam().givesNormals ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
        EXPECT_EQ(m.normal(v), expectedNormal) << "vertex " << v;
        const std::array<float, 2> uv = m.texCoord(v);
        if (GetParam().givesTexCoords) {
            EXPECT_EQ(uv, givenUv[fileVertex]) << "vertex " << v;
        } else {
            // Without coordinates in the file no particular values are required, only that they
            // stay within the image.
            EXPECT_TRUE(uv[0] >= 0 && uv[0] <= 1 && uv[1] >= 0 && uv[1] <= 1) << "vertex " << v;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, CornerForms,
                         ::testing::Values(CornerFormCase{"corners_v.obj", false, false},
                                           CornerFormCase{"corners_v_vt.obj", true, false},
                                           CornerFormCase{"corners_v_vt_vn.obj", true, true},
                                           CornerFormCase{"corners_v_vn.obj", false, true}));

// Two triangles kept apart would have six vertices; four means that the edge they share is merged
// across the group boundary.
TEST(ObjLoader, GroupsAreConcatenatedAndShareVertices) {
    Model m;
    ASSERT_TRUE(load(kFixtures + "groups.obj", m));
    EXPECT_EQ(m.indexCount, 6u);
    EXPECT_EQ(m.vertexCount, 4u);
}

// The cross product of such a face's edges is zero and has no direction to normalise, so a fixed
// axis has to stand in for it.
TEST(ObjLoader, AFaceWithoutAreaGetsTheZAxisAsNormal) {
    Model m;
    ASSERT_TRUE(load(kFixtures + "degenerate.obj", m));
    for (unsigned int v = 0; v < m.vertexCount; ++v)
        EXPECT_EQ(m.normal(v), (Vec3{0, 0, 1})) << "vertex " << v;
}

class EveryValidFixture : public ::testing::TestWithParam<const char*> {};

// The list includes files without texture coordinates and one with a face without area, so a
// usable frame is required even where the file gives nothing to derive it from.
TEST_P(EveryValidFixture, GivesAnIndexedTriangleListWithOrthonormalFrames) {
    Model m;
    ASSERT_TRUE(load(kFixtures + GetParam(), m));
    // An empty model would pass the loops below without checking anything.
    ASSERT_GT(m.indexCount, 0u);
    EXPECT_EQ(m.indexCount % 3, 0u);
    for (unsigned int i = 0; i < m.indexCount; ++i)
        ASSERT_LT(m.indices[i], m.vertexCount) << "index " << i;
    for (unsigned int v = 0; v < m.vertexCount; ++v) {
        const Vec3 n = m.normal(v), t = m.tangent(v), b = m.binormal(v);
        expectUnit(n, "normal", v);
        expectUnit(t, "tangent", v);
        expectUnit(b, "binormal", v);
        EXPECT_NEAR(dot(n, t), 0.0f, 1e-5f) << "vertex " << v;
        EXPECT_NEAR(dot(n, b), 0.0f, 1e-5f) << "vertex " << v;
        EXPECT_TRUE(std::isfinite(m.texCoord(v)[0]) && std::isfinite(m.texCoord(v)[1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryValidFixture,
                         ::testing::Values("concave_quad.obj", "hexagon.obj", "box_4x2x4.obj",
                                           "cube.obj", "groups.obj", "corners_v.obj",
                                           "corners_v_vt.obj", "corners_v_vt_vn.obj",
                                           "corners_v_vn.obj", "degenerate.obj"));

TEST(ObjLoader, TangentsFollowTheTextureDirections) {
    // u grows along x and v along y on this triangle, whose normal is +z.
    Model m;
    ASSERT_TRUE(load(kFixtures + "corners_v_vt.obj", m));
    for (unsigned int v = 0; v < m.vertexCount; ++v) {
        // The dot product tells direction as well as axis: a mirrored tangent would give -1.
        EXPECT_NEAR(dot(m.tangent(v), Vec3{1, 0, 0}), 1.0f, 1e-6f);
        EXPECT_NEAR(dot(m.binormal(v), Vec3{0, 1, 0}), 1.0f, 1e-6f);
    }
}

// ---------------------------------------------------------------------------------------------

std::string garbage() {
    std::string bytes(3000, '\0');
    unsigned int state = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps by definition and the seed is fixed, so each process makes the
        // same bytes and a failure can be repeated.
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the byte is taken from
        // higher up.
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

struct FailureCase {
    const char* name;
    // An empty fixture name selects the contents, so a case fills in one of the two.
    std::string fixture;  // a file under the fixtures, or
    std::string contents; // the contents of a file written for the test
};

std::string pathOf(const FailureCase& c) {
    return c.fixture.empty() ? writeTemp(std::string(c.name) + ".obj", c.contents)
                             : kFixtures + c.fixture;
}

class Failure : public ::testing::TestWithParam<FailureCase> {};

// The loader functions are called directly because these pointers refer to local variables: a
// Model holding them would try to free them on destruction.
TEST_P(Failure, ReturnsFalseAndLeavesTheOutputsAlone) {
    const std::string path = pathOf(GetParam());
    for (bool unitized : {false, true}) {
        unsigned int vertexCount = 77, indexCount = 88;
        unsigned int sentinelIndex = 0;
        // Only the addresses are compared, never the values, so the array needs no initial
        // contents. A different element for each output also shows up pointers that were swapped.
        float sentinel[6];
        unsigned int* indices = &sentinelIndex;
        float *positions = &sentinel[0], *normals = &sentinel[1], *tangents = &sentinel[2],
              *binormals = &sentinel[3], *texCoords = &sentinel[4];
        auto loader = unitized ? LoadObjModelUnitized : LoadObjModel;
        EXPECT_FALSE(loader(path.c_str(), vertexCount, indexCount, indices, positions, normals,
                            tangents, binormals, texCoords))
            << (unitized ? "fitted" : "unfitted");
        EXPECT_EQ(vertexCount, 77u);
        EXPECT_EQ(indexCount, 88u);
        EXPECT_EQ(indices, &sentinelIndex);
        EXPECT_EQ(positions, &sentinel[0]);
        EXPECT_EQ(normals, &sentinel[1]);
        EXPECT_EQ(tangents, &sentinel[2]);
        EXPECT_EQ(binormals, &sentinel[3]);
        EXPECT_EQ(texCoords, &sentinel[4]);
    }
}

// The names serve both as test names and as temporary file names, so they must be unique and
// purely alphanumeric. The texture case refers to a second vt record where the file has one. The
// last case uses "nan", which the C library's number parsing accepts, so a failed conversion alone
// would not reveal it.
INSTANTIATE_TEST_SUITE_P(
    Files, Failure,
    ::testing::Values(FailureCase{"Missing", "no_such_file.obj", ""},
                      FailureCase{"Directory", ".", ""}, FailureCase{"Empty", "empty.obj", ""},
                      FailureCase{"PointsAndLines", "points_lines.obj", ""},
                      FailureCase{"IndexOutOfRange", "index_out_of_range.obj", ""},
                      FailureCase{"RelativeIndexOutOfRange", "index_out_of_range_relative.obj", ""},
                      FailureCase{"IndexZero", "index_zero.obj", ""},
                      FailureCase{"TruncatedInAFace", "truncated.obj", ""},
                      FailureCase{"Garbage", "", garbage()},
                      FailureCase{"OnlyComments", "", "# nothing\n# here\n"},
                      // A second group's bad face, after a first group was read.
                      FailureCase{"IndexOutOfRangeInALaterGroup", "",
                                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ng b\nf 1 2 4\n"},
                      FailureCase{"TexCoordIndexOutOfRange", "",
                                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n"},
                      FailureCase{"PositionNotANumber", "",
                                  "v 0 0 0\nv 1 0 0\nv nan 1 0\nf 1 2 3\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

} // namespace
