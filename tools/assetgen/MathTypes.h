// Small vector and affine-transform types for building meshes.
#pragma once

#include <cmath>

namespace assetgen {

constexpr float kPi = 3.14159265358979f;

inline float radians(float degrees) { return degrees * kPi / 180.0f; }
inline float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
// t is not clamped: values outside 0..1 extrapolate beyond a or b.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// The edges must differ, as their distance is the divisor. With e0 above e1 the ramp falls instead
// of rising. For edges 2 and 6, x = 3 gives t = 0.25 and a result of 0.15625.
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator*(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
};

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters: x cross y is +z, and swapping the arguments negates the result.
// Mesh::transform relies on this sign to recognise mirroring.
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3& v) { return std::sqrt(dot(v, v)); }
// A vector of almost no length has no direction to keep; it becomes +y, which avoids dividing by
// zero and still yields a unit vector.
inline Vec3 normalize(const Vec3& v) {
    float l = length(v);
    return l > 1e-12f ? v * (1.0f / l) : Vec3{0, 1, 0};
}
inline Vec3 mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Row-major 3x4 affine transform: p' = M * p + t.
struct Affine {
    // Starts as the identity, so the factories below set only the entries that differ from it.
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    // Includes the translation, so it suits points; for directions the last column must be cleared
    // first.
    Vec3 apply(const Vec3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // The product applies `o` first, then this transform. translate({3, 0, 0}) * scale(2) moves by
    // 3, while scale(2) * translate({3, 0, 0}) moves by 6, because the shift is scaled too.
    Affine operator*(const Affine& o) const {
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                // Stands in for the unstored fourth row 0 0 0 1: only the translation column picks
                // up this transform's own shift.
                float s = (j == 3) ? m[i][3] : 0.0f;
                for (int k = 0; k < 3; ++k)
                    s += m[i][k] * o.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }
    static Affine translate(const Vec3& t) {
        Affine a;
        a.m[0][3] = t.x;
        a.m[1][3] = t.y;
        a.m[2][3] = t.z;
        return a;
    }
    static Affine scale(const Vec3& s) {
        Affine a;
        a.m[0][0] = s.x;
        a.m[1][1] = s.y;
        a.m[2][2] = s.z;
        return a;
    }
    static Affine scale(float s) { return scale({s, s, s}); }
    // Rotation by `degrees` about `axis` (right-handed, like glRotatef).
    static Affine rotate(float degrees, const Vec3& axis) {
        // The formula below holds only for a unit axis. A zero axis turns into +y here, so it
        // rotates about y.
        Vec3 k = normalize(axis);
        float c = std::cos(radians(degrees)), s = std::sin(radians(degrees)), t = 1 - c;
        Affine a;
        a.m[0][0] = t * k.x * k.x + c;
        a.m[0][1] = t * k.x * k.y - s * k.z;
        a.m[0][2] = t * k.x * k.z + s * k.y;
        a.m[1][0] = t * k.x * k.y + s * k.z;
        a.m[1][1] = t * k.y * k.y + c;
        a.m[1][2] = t * k.y * k.z - s * k.x;
        a.m[2][0] = t * k.x * k.z - s * k.y;
        a.m[2][1] = t * k.y * k.z + s * k.x;
        a.m[2][2] = t * k.z * k.z + c;
        return a;
    }
    static Affine rotateX(float d) { return rotate(d, {1, 0, 0}); }
    // Positive angles take +z towards +x: rotateY(90) sends +x to -z.
    static Affine rotateY(float d) { return rotate(d, {0, 1, 0}); }
    static Affine rotateZ(float d) { return rotate(d, {0, 0, 1}); }
};

} // namespace assetgen
