/*
 * Builds a floor and a sphere once as plain meshes, then uses them twice: uploaded as GL geometry
 * to draw, and intersected on the CPU to fill `pixels` with the surface at each pixel centre. Both
 * sides rest on the same camera constants: setView hands them to gluLookAt, while the constructor
 * derives `rotation` and `translation` from them for the rays and for eyeLights. A comparison
 * takes one light list through placeLights, which fills the light geometry that LightTornados
 * owns, and through eyeLights for the reference, with render called after placeLights. setTexel
 * keeps the texture and the albedos in `pixels` in step.
 */
#include "ReferenceScene.h"

#include "Demonstration.h"
#include "LightTornados.h"

#include <GL/glu.h>

#include <cmath>
#include <limits>

namespace lightingreference {
namespace {

using reference::cross;
using reference::dot;
using reference::length;
using reference::normalize;

// The camera looks down on the floor at about 20 degrees, the sphere just right of the view's
// centre, and sees past the floor's far edge at the top of the window.
constexpr Vec3 eye{0, 7, 12}, lookAt{1, 2.5, 0}, up{0, 1, 0};
// The projection the window's reshape sets: the vertical field of view in degrees.
constexpr double fieldOfView = 55;

constexpr int sphereStacks = 32, sphereSlices = 64;

// Where the ray from the eye along `direction` meets the triangle, as (t, u, v): at
// t * direction, with barycentric weights 1 - u - v, u, v. t is infinite on a miss.
std::array<double, 3> intersect(Vec3 direction, Vec3 a, Vec3 b, Vec3 c) {
    const std::array<double, 3> miss{std::numeric_limits<double>::infinity(), 0, 0};
    const Vec3 ab = b - a, ac = c - a;
    const Vec3 p = cross(direction, ac);
    const double det = dot(ab, p);
    // The determinant vanishes when the ray runs parallel to the triangle or the triangle has no
    // area, as beside the sphere's top pole, where a whole ring is one point. Its sign is not
    // tested, so a triangle is hit from either side.
    if (std::fabs(det) < 1e-12)
        return miss;
    const Vec3 s = -a; // from a to the eye
    const double u = dot(s, p) / det;
    if (u < 0 || u > 1)
        return miss;
    const Vec3 q = cross(s, ab);
    const double v = dot(direction, q) / det;
    if (v < 0 || u + v > 1)
        return miss;
    // For direction (0, 0, -1) and the triangle (-1, -1, -2), (1, -1, -2), (-1, 1, -2), det is 4
    // and u and v are both 0.5, a point just on the edge opposite `a`, which still counts; t is 8
    // / 4 = 2. A triangle behind the eye gives a negative t and is a miss.
    const double t = dot(ac, q) / det;
    return t > 0 ? std::array<double, 3>{t, u, v} : miss;
}

} // namespace

ReferenceScene::ReferenceScene(int width, int height) : width(width), height(height) {
    // gluLookAt's rotation and translation.
    const Vec3 forward = normalize(lookAt - eye);
    const Vec3 side = normalize(cross(forward, up));
    const Vec3 upward = cross(side, forward);
    // The rows are the camera's axes in scene coordinates, with -forward last because the eye
    // looks down -z. The translation is minus the rotated eye, so pointToEye(eye) is the origin.
    // Both must be set before castRays, which transforms the meshes with them.
    rotation = {side, upward, -forward};
    translation = {-dot(side, eye), -dot(upward, eye), dot(forward, eye)};

    // A plain texture: every filter gives its one colour.
    std::vector<unsigned char> texels;
    for (int i = 0; i < 16; i++)
        texels.insert(texels.end(), {texel[0], texel[1], texel[2], 255});
    const GLuint texture = gltest::makeRgbaTexture(4, 4, texels, GL_LINEAR);

    const Mesh floor = floorMesh(), sphere = sphereMesh();
    objects = {geometry(floor, texture), geometry(sphere, texture)};
    castRays({{PixelSurface::Floor, floor}, {PixelSurface::Sphere, sphere}});
}

// Each geometry deletes its texture, the one they share.
ReferenceScene::~ReferenceScene() {
    for (Geometry* object : objects)
        delete object;
}

ReferenceScene::Mesh ReferenceScene::floorMesh() {
    const double s = floorHalfSize;
    return {{{-s, 0, -s}, {-s, 0, s}, {s, 0, s}, {s, 0, -s}},
            {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
            {0, 1, 2, 0, 2, 3}};
}

// Rings of latitude from the top down; a vertex's normal points away from the centre.
ReferenceScene::Mesh ReferenceScene::sphereMesh() {
    Mesh mesh;
    // Both loops include their end, giving 33 rings of 65 vertices. The last vertex of a ring
    // repeats the first one's place, so the quads close the circle without wrapping an index.
    for (int i = 0; i <= sphereStacks; i++)
        for (int j = 0; j <= sphereSlices; j++) {
            const double polar = M_PI * i / sphereStacks, azimuth = 2 * M_PI * j / sphereSlices;
            const Vec3 normal{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                              std::sin(polar) * std::sin(azimuth)};
            mesh.normals.push_back(normal);
            mesh.positions.push_back(sphereCentre + sphereRadius * normal);
        }
    const unsigned row = sphereSlices + 1;
    for (unsigned i = 0; i < sphereStacks; i++)
        for (unsigned j = 0; j < sphereSlices; j++) {
            // `b` lies one ring below `a`, and `d` one slice further on. The first quad has a = 0,
            // b = 65, c = 66, d = 1 and becomes the triangles 0, 65, 66 and 0, 66, 1.
            const unsigned a = i * row + j, b = a + row, c = b + 1, d = a + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    return mesh;
}

// Converts the mesh to floats and uploads it. The caller owns the result. One texture coordinate
// serves for the whole mesh, since the texture has a single colour.
Geometry* ReferenceScene::geometry(const Mesh& mesh, GLuint texture) {
    std::vector<float> positions, normals, texCoords;
    for (size_t i = 0; i < mesh.positions.size(); i++) {
        const Vec3 p = mesh.positions[i], n = mesh.normals[i];
        positions.insert(positions.end(), {float(p.x), float(p.y), float(p.z)});
        normals.insert(normals.end(), {float(n.x), float(n.y), float(n.z)});
        texCoords.insert(texCoords.end(), {0.5f, 0.5f});
    }
    Geometry* object =
        new Geometry(GLuint(mesh.positions.size()), GLuint(mesh.indices.size()), texture);
    object->setPositions(ThreeComponents, positions.data(), GL_STATIC_DRAW);
    object->setNormals(normals.data(), GL_STATIC_DRAW);
    object->setTexCoords(TwoComponents, texCoords.data(), GL_STATIC_DRAW);
    object->setIndices(GL_TRIANGLES, mesh.indices.data(), GL_STATIC_DRAW);
    return object;
}

// The nearest triangle along the ray through each pixel centre, as the depth test keeps it,
// and the surface there: the point on the triangle and its vertices' normals interpolated
// across it, normalised.
void ReferenceScene::castRays(const std::vector<std::pair<PixelSurface::Object, Mesh>>& meshes) {
    const double tanHalf = std::tan(fieldOfView / 2 * M_PI / 180);
    const double aspect = double(width) / height;
    // The meshes in eye space, with a sphere around each to skip the rays that miss it.
    struct EyeMesh {
        PixelSurface::Object object;
        std::vector<Vec3> positions, normals;
        // Points into the caller's `meshes`, so the loop below must bind its elements by
        // reference; a copy would leave this dangling.
        const std::vector<unsigned>* indices;
        Vec3 centre;
        double radius = 0;
    };
    std::vector<EyeMesh> eyeMeshes;
    for (const auto& [object, mesh] : meshes) {
        EyeMesh m{object, {}, {}, &mesh.indices, {}, 0};
        for (size_t i = 0; i < mesh.positions.size(); i++) {
            m.positions.push_back(pointToEye(mesh.positions[i]));
            m.normals.push_back(directionToEye(mesh.normals[i]));
            m.centre = m.centre + (1.0 / mesh.positions.size()) * m.positions.back();
        }
        // The centre is only the mean of the vertices, not an exact middle. The radius reaches the
        // furthest vertex from it, so the sphere still encloses the triangles.
        for (const Vec3& p : m.positions)
            m.radius = std::max(m.radius, length(p - m.centre));
        eyeMeshes.push_back(std::move(m));
    }

    pixels.assign(size_t(width) * height, PixelSurface{});
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // The z of -1 makes `t` the depth in front of the eye, so the smallest t is the
            // nearest surface by depth too. With a width of 4, x = 0 gives (0.5 / 4) * 2 - 1 =
            // -0.75 before scaling. Row 0 is the bottom one.
            const Vec3 direction{((x + 0.5) / width * 2 - 1) * tanHalf * aspect,
                                 ((y + 0.5) / height * 2 - 1) * tanHalf, -1};
            double nearest = std::numeric_limits<double>::infinity();
            PixelSurface& pixel = pixels[size_t(y) * width + x];
            for (const EyeMesh& m : eyeMeshes) {
                // The ray's distance from the bounding sphere's centre.
                const Vec3 along =
                    (dot(m.centre, direction) / dot(direction, direction)) * direction;
                if (length(m.centre - along) > m.radius)
                    continue;
                const std::vector<unsigned>& indices = *m.indices;
                for (size_t i = 0; i < indices.size(); i += 3) {
                    const unsigned a = indices[i], b = indices[i + 1], c = indices[i + 2];
                    const auto [t, u, v] =
                        intersect(direction, m.positions[a], m.positions[b], m.positions[c]);
                    // A miss has an infinite t, which this also skips while `nearest` is still
                    // infinite.
                    if (t >= nearest)
                        continue;
                    nearest = t;
                    pixel.object = m.object;
                    pixel.surface.position = t * direction;
                    const Vec3 n = (1 - u - v) * m.normals[a] + u * m.normals[b] + v * m.normals[c];
                    // Vertex normals that cancel out would make normalize divide by zero, so a
                    // fixed normal towards the eye's side stands in.
                    pixel.surface.normal = dot(n, n) > 1e-20 ? normalize(n) : Vec3{0, 0, 1};
                    pixel.surface.albedo = albedo;
                }
            }
        }
    // A second pass, because a pixel's neighbours to the right and above have no object yet while
    // the first one runs.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            PixelSurface& pixel = pixels[size_t(y) * width + x];
            pixel.interior = true;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours outside the window are ignored, so a border pixel can be
                    // interior. So can a pixel that sees nothing, if its neighbours see nothing
                    // either: callers who need a surface must check `object` as well.
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                        pixels[size_t(ny) * width + nx].object != pixel.object)
                        pixel.interior = false;
                }
        }
}

// Sets only the model-view matrix. The projection must already have the field of view and aspect
// ratio that castRays assumes, or the drawn pixels will not match `pixels`.
void ReferenceScene::setView() const {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, lookAt.x, lookAt.y, lookAt.z, up.x, up.y, up.z);
}

std::vector<gltest::Rgba> ReferenceScene::render(ShadingState* state,
                                                 unsigned short numLights) const {
    // The program's fixed depth state, for this frame only.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setView();
    state->setNumLights(numLights);
    state->activate();
    drawObjects(state);
    state->deactivate();
    // Puts back GL's initial depth function and disabled depth test, so that later drawing does
    // not inherit this frame's.
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    return gltest::readPixels(0, 0, width, height);
}

void ReferenceScene::drawObjects(ObjectPass* pass) const {
    Demonstration::drawObjects(pass, objects.data(), int(objects.size()), nullptr, 0);
}

void ReferenceScene::setTexel(std::array<unsigned char, 3> colour) {
    std::vector<unsigned char> texels;
    for (int i = 0; i < 16; i++)
        texels.insert(texels.end(), {colour[0], colour[1], colour[2], 255});
    // Both objects share one texture, so changing it through the first is enough. The 4 x 4 size
    // must match what the constructor allocated, because glTexSubImage2D only overwrites existing
    // texels.
    glBindTexture(GL_TEXTURE_2D, objects[0]->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Level 153 becomes 153 / 255 = 0.6. This local hides the class constant `albedo`, which keeps
    // the initial colour.
    const Vec3 albedo{colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0};
    for (PixelSurface& pixel : pixels)
        pixel.surface.albedo = albedo;
}

void ReferenceScene::placeLights(const std::vector<SceneLight>& lights) {
    std::vector<float> positions, directions;
    for (const SceneLight& light : lights) {
        const Vec3 p = light.position, d = light.direction;
        positions.insert(positions.end(), {float(p.x), float(p.y), float(p.z), 1});
        directions.insert(directions.end(),
                          {float(d.x), float(d.y), float(d.z), float(light.variety)});
    }
    // Requires the LightTornados instance to exist already. Each light takes four floats in either
    // buffer, and the direction goes in the texture coordinate buffer with the variety as its
    // fourth value. The buffers must have room for the whole list, as glBufferSubData fails rather
    // than grows them. Lights beyond the list keep their old values, so a larger `numLights` in
    // render would draw those too.
    const Geometry* lightGeometry = LightTornados::getPointer()->lightGeometry;
    glBindBuffer(GL_ARRAY_BUFFER, *lightGeometry->posBufferPtr);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(positions.size() * sizeof(float)),
                    positions.data());
    glBindBuffer(GL_ARRAY_BUFFER, *lightGeometry->texCoordsBufferPtr);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(directions.size() * sizeof(float)),
                    directions.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

std::vector<reference::Light>
ReferenceScene::eyeLights(const std::vector<SceneLight>& lights) const {
    std::vector<reference::Light> eyeSpace;
    for (const SceneLight& light : lights) {
        // The index is the light's place in the list, and so its place in the buffers placeLights
        // writes; the reference derives the colour from it. Both calls therefore need the list in
        // the same order.
        const int index = int(eyeSpace.size());
        eyeSpace.push_back({pointToEye(light.position), normalize(directionToEye(light.direction)),
                            light.variety, index});
    }
    return eyeSpace;
}

Vec3 ReferenceScene::pointToEye(Vec3 p) const { return directionToEye(p) + translation; }

// Leaves out the translation, which must not move directions. The view neither scales nor shears,
// so normals can go through the same rotation and keep their length.
Vec3 ReferenceScene::directionToEye(Vec3 d) const {
    return {dot(rotation[0], d), dot(rotation[1], d), dot(rotation[2], d)};
}

// Inverts the mapping castRays uses for its rays: an ndcX of -0.75 at width 4 gives 0.125 * 4 =
// 0.5, hence pixel 0. The point must lie in front of the eye, with a negative eye-space z. The
// result is not clamped, so check it against the window before indexing `pixels`.
std::array<int, 2> ReferenceScene::pixelOf(Vec3 scenePoint) const {
    const Vec3 p = pointToEye(scenePoint);
    const double tanHalf = std::tan(fieldOfView / 2 * M_PI / 180);
    const double ndcX = p.x / (-p.z * tanHalf * double(width) / height);
    const double ndcY = p.y / (-p.z * tanHalf);
    return {int(std::floor((ndcX + 1) / 2 * width)), int(std::floor((ndcY + 1) / 2 * height))};
}

} // namespace lightingreference
