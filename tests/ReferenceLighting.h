// The lighting of one pixel worked out on the CPU, in doubles, with a vector type of its own:
// the four illumination models (Phong, Blinn-Phong, Cook-Torrance with Beckmann, Schlick and
// V-groove terms, Gooch's cool-to-warm tones), the three light kinds with their reach, the
// ambient term and the final step to the 8-bit window. It shares no code with the shader
// programs and takes none of its numbers from the system's headers, so that the lighting tests
// can check the pixels the states draw against it.
#pragma once

#include "ShadingStateTable.h"

#include <array>
#include <cmath>
#include <vector>

namespace reference {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
// Per component, as colours multiply.
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(Vec3 a) { return (1 / length(a)) * a; }

// The material every object shares.
struct Material {
    double ambient = 0.5;          // ka
    double diffuse = 1.0;          // kd
    double spotEdgeSoftness = 0.5; // s: the part of a spot's half-angle over which it fades
    double exponent = 16;          // n: the highlights' exponent, and Cook-Torrance's roughness
};

// A light as the programs see it, in eye space: where it is, where a spot points (unit
// length), its fourth direction value, which widens a spot's cone, and its index, which gives
// its colour.
struct Light {
    Vec3 position;
    Vec3 direction;
    double variety = 0;
    int index = 0;
};

// A surface point in eye space (the eye at the origin looking down -z) with its unit normal,
// which points where the mesh says even when it faces away from the eye, and its albedo.
struct Surface {
    Vec3 position;
    Vec3 normal;
    Vec3 albedo;
};

// The colour of light `index`: a fully saturated hue, a golden-ratio step round the circle per
// index, mixed 85 % with white's 15 %.
Vec3 lightColour(int index);

// How much of a light of this kind arrives at `position`: 0 beyond its reach.
double reach(LightKind kind, Vec3 position, const Light& light, const Material& material);

// A model's response to a white light of strength 1 from the unit direction `towardsLight`,
// for a surface seen from `towardsEye`; without its highlight if `highlight` is false.
Vec3 response(IlluminationModel model, const Surface& surface, Vec3 towardsEye, Vec3 towardsLight,
              const Material& material, bool highlight = true);

// The light the surface gets before any light: the dusk sky's, and Gooch's own.
Vec3 ambient(IlluminationModel model, Vec3 albedo, const Material& material);

// The sum the window's final pass receives: ambient plus every light's colour x reach x
// response.
Vec3 radiance(IlluminationModel model, LightKind kind, const Surface& surface,
              const std::vector<Light>& lights, const Material& material, bool highlights = true);

// The 8-bit pixel the window stores for that sum: clipped for the first three models, through
// Gooch's exposure curve for Gooch.
std::array<int, 3> windowPixel(IlluminationModel model, Vec3 radiance);

} // namespace reference
