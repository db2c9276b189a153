/*
 * Answers bounds and ray queries for a box carried by its object's transform. Both work from the
 * transform's three columns, the box's edge directions in world space, and recompute them on each
 * call, so a moved object needs no notification. Enabling puts the collider in the Physics3D
 * system's list; disabling or destroying it takes it out.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/physics_3d.h"

namespace engine {

namespace {

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

BoxCollider::~BoxCollider() {
  // physics_ stays set after onDisable(), so this may run a second time; it then finds nothing to
  // erase.
  if (physics_) std::erase(physics_->colliders_, this);
}

void BoxCollider::onEnable() {
  physics_ = engine().system<Physics3D>();
  if (physics_) physics_->colliders_.push_back(this);
}

void BoxCollider::onDisable() {
  if (physics_) std::erase(physics_->colliders_, this);
}

std::optional<Bounds> BoxCollider::bounds() const {
  if (!isActiveAndEnabled()) return std::nullopt;
  Affine a = object().localToWorld();
  Vec3 c = a.point(centre_);
  Vec3 h = absolute(size_) * 0.5f;
  // Each column adds its absolute reach on every world axis. A unit box turned 45 degrees about z
  // reaches 0.354 + 0.354 = 0.707 along x.
  Vec3 extent = absolute(a.m[0]) * h.x + absolute(a.m[1]) * h.y + absolute(a.m[2]) * h.z;
  return Bounds{c - extent, c + extent};
}

std::optional<float> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
  if (!isActiveAndEnabled()) return std::nullopt;
  Affine a = object().localToWorld();
  Vec3 c = a.point(centre_);
  Vec3 axis[3] = {a.m[0], a.m[1], a.m[2]};
  Vec3 h = absolute(size_) * 0.5f;
  float half[3] = {h.x, h.y, h.z};
  // A box scaled flat along one axis is a rectangle: give that axis a unit
  // normal and no thickness. Flatter than that it is hit by nothing.
  int flat = -1;
  for (int i = 0; i < 3; ++i)
    if (Vec3::lengthSquared(axis[i]) < 1e-12f) {
      if (flat >= 0) return std::nullopt;
      flat = i;
    }
  if (flat >= 0) {
    // The other two edges span the rectangle, so their cross product is its normal. If they are
    // parallel, no area is left to hit.
    Vec3 n = cross(axis[(flat + 1) % 3], axis[(flat + 2) % 3]);
    float len = length(n);
    if (len < 1e-12f) return std::nullopt;
    axis[flat] = n / len;
    half[flat] = 0;
  }
  // Slabs between opposite faces; their normals need not be unit vectors.
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // The normal of the faces spanned by the other two edges, which stays right when the box is
    // sheared.
    Vec3 n = cross(axis[(i + 1) % 3], axis[(i + 2) % 3]);
    // The length of n scales extent, from and along alike, so it cancels out in t1 and t2.
    float extent = half[i] * std::fabs(dot(axis[i], n));
    float from = dot(ray.origin - c, n), along = dot(ray.direction, n);
    // The ray runs parallel to these faces: it either misses outright or this slab sets no limit.
    if (std::fabs(along) < 1e-12f) {
      if (std::fabs(from) > extent) return std::nullopt;
      continue;
    }
    float t1 = (-extent - from) / along, t2 = (extent - from) / along;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside the box only while inside all three slabs: from the latest entry to the
    // earliest exit. A unit box centred 5 ahead along the ray gives 4.5 and 5.5.
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return std::nullopt;
  }
  // A negative entry means the ray starts inside the box or the box lies behind it. The result
  // counts in lengths of ray.direction, so it is a distance only when that is a unit vector.
  if (enter < 0 || enter > maxDistance) return std::nullopt;
  return enter;
}

void BoxCollider::fields(FieldVisitor& v) {
  v("size", size_);
  v("centre", centre_);
}

void BoxCollider::observe(FieldVisitor& v) {
  fields(v);
  BoundsGroup group(bounds());
  v.visitGroup("bounds", group);
}

// A size of 0 passes, unlike for the 2D colliders: raycast() treats such a box as a rectangle.
Component::FieldError BoxCollider::checkFields() const {
  using B = PhysicsBounds;
  if (!inRange(size_.x, 0, B::kMaxSize) || !inRange(size_.y, 0, B::kMaxSize) ||
      !inRange(size_.z, 0, B::kMaxSize))
    return {"size", rangeText(0, B::kMaxSize)};
  if (!within(centre_, B::kMaxCoordinate)) return {"centre", boundText(B::kMaxCoordinate)};
  return {};
}

}  // namespace engine
