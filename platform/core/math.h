// Small vector, colour, quaternion and affine-matrix types for transforms.
// Angles are in degrees wherever the game sees them; radians stay inside math.cpp.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  // Two vectors count as equal when their squared distance is below 1e-10.
  bool operator==(Vec3 o) const { return lengthSquared(*this - o) < 1e-10f; }

  static float lengthSquared(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
};

inline Vec3 scaled(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float length(Vec3 v) { return std::sqrt(Vec3::lengthSquared(v)); }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  // Euler angles in degrees, applied z, then x, then y (the usual order for
  // a y-up editor), so a 2D rotation is just the z angle.
  static Quat fromEuler(Vec3 degrees);
  Vec3 toEuler() const;  // each angle in [0, 360)

  Quat operator*(Quat o) const;
  Vec3 rotate(Vec3 v) const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  static Quat slerp(Quat a, Quat b, float t);  // the shortest way round
};

// Column-major affine transform: rotation-scale in m[0..2], translation in t.
struct Affine {
  Vec3 m[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t{};

  static Affine trs(Vec3 position, Quat rotation, Vec3 scale);
  Affine operator*(const Affine& o) const;
  Vec3 point(Vec3 p) const { return m[0] * p.x + m[1] * p.y + m[2] * p.z + t; }
  Vec3 vector(Vec3 v) const { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }
  Affine inverse() const;  // identity-like fallback when singular
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;

}  // namespace engine
