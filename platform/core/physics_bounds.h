// The bounds on every number that reaches the 2D physics: far enough out for
// any scene, near enough that Box2D's float maths stays finite and its
// shapes keep an area (docs/components/physics.md lists them).
//
// Scene files and driver commands outside them are refused; what code moves
// outside them at run time (an oscillator, a drag, a script) is clamped by
// the physics world, with one warning per object.
#pragma once

#include <cmath>
#include <string>

#include "platform/core/math.h"

namespace engine {

struct PhysicsBounds {
  static constexpr float kMaxCoordinate = 1e5f;  // world units, each axis of a position or offset
  static constexpr float kMaxScale = 1e6f;       // each axis of a scale, either sign
  static constexpr float kMaxSize = 1e6f;        // a collider's size or radius, and a shape's world extent
  static constexpr float kMaxMass = 1e6f;        // kilograms; a set mass is above 0
  static constexpr float kMaxMaterial = 1e6f;    // density, friction, bounciness, drags: 0 up to this
  static constexpr float kMaxGravityScale = 1e6f;
  static constexpr float kMaxSpeed = 1e5f;           // units a second
  static constexpr float kMaxAngularSpeed = 1e7f;    // degrees a second
  static constexpr float kMaxForce = 1e9f;           // a force or an impulse, each axis
  static constexpr float kMaxAmplitude = 1e5f;       // an oscillator's distance: world units
  static constexpr float kMaxAngleAmplitude = 1e6f;  // an oscillator's angle: degrees
  static constexpr float kMaxFrequency = 1e4f;       // an oscillator's speed: radians a second
};

inline bool within(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }
inline bool within(Vec2 v, float limit) { return within(v.x, limit) && within(v.y, limit); }
inline bool within(Vec3 v, float limit) {
  return within(v.x, limit) && within(v.y, limit) && within(v.z, limit);
}
inline bool inRange(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

// The words of a refusal: "must be within +-100000 (each axis)".
std::string boundText(float limit);
std::string rangeText(float low, float high, bool lowExcluded = false);

}  // namespace engine
