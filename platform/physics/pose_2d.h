// Private to platform/physics: turning the engine's 3D transforms into the
// positions and angles of a flat world, and comparing them exactly.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/world_2d.h"

namespace engine::physics2d {

// Below this half-extent or radius a shape counts as scaled to nothing.
inline constexpr float kSmallest = 1e-4f;

inline Quat turnZ(float radians) { return {0, 0, std::sin(radians / 2), std::cos(radians / 2)}; }

// The angle about z of a rotation: where it turns the x axis, seen from +z.
inline float angleOf(Quat q) {
  return std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
}

inline bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool same(const Affine& a, const Affine& b) {
  return same(a.m[0], b.m[0]) && same(a.m[1], b.m[1]) && same(a.m[2], b.m[2]) && same(a.t, b.t);
}

// Exact for the usual axis-aligned case.
inline float planeLength(Vec3 v) {
  if (v.y == 0) return std::fabs(v.x);
  if (v.x == 0) return std::fabs(v.y);
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// The object's frame relative to an ancestor, from local transforms only;
// false when the ancestor is not above it.
inline bool relativeFrame(const Object& object, const Object& ancestor, Affine& out) {
  Affine acc;
  for (const Object* o = &object; o != &ancestor; o = o->parent()) {
    if (!o) return false;
    acc = Affine::trs(o->localPosition(), o->localRotation(), o->localScale()) * acc;
  }
  out = acc;
  return true;
}

// A position inside the bounds: clamped per axis, the fallback where it is not a number.
inline b2Vec2 clampPosition(b2Vec2 p, b2Vec2 fallback) {
  constexpr float m = PhysicsBounds::kMaxCoordinate;
  return {std::isfinite(p.x) ? std::clamp(p.x, -m, m) : fallback.x,
          std::isfinite(p.y) ? std::clamp(p.y, -m, m) : fallback.y};
}

inline void Shape::noteLocals(const Object& o) {
  localParent = o.parent();
  localPosition = o.localPosition();
  localRotation = o.localRotation();
  localScale = o.localScale();
}

inline bool Shape::localsUnchanged(const Object& o, const Object& bodyObject) const {
  return o.parent() == &bodyObject && localParent == &bodyObject && same(o.localPosition(), localPosition) &&
         same(o.localRotation(), localRotation) && same(o.localScale(), localScale);
}

}  // namespace engine::physics2d
