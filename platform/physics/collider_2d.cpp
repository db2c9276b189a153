/*
 * Holds what 2D box and circle colliders share: their material and offset, their link to the
 * Physics2D system, and point and bounds queries. The fields here are the source of truth; a
 * change is passed on only while the collider has a body, either by telling Physics2D through
 * shapeChanged() or by setting the value on the live fixture. The queries use the fields and the
 * object's transform instead of the physics shape, so they follow the object at once.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/world_2d.h"

namespace engine {

namespace {

float length2(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

Collider2D::Collider2D(Kind kind) : kind_(kind) {}

Collider2D::~Collider2D() {
  // Reports only a collider that still belongs to a body; one without a body has nothing to
  // detach.
  if (physics_ && shape_ && shape_->body) physics_->colliderDisabled(*this);
}

void Collider2D::onEnable() {
  physics_ = engine().system<Physics2D>();
  if (physics_) physics_->colliderEnabled(*this);
}

void Collider2D::onDisable() {
  if (physics_) physics_->colliderDisabled(*this);
}

// Every setter that alters geometry, mass or the trigger flag ends here. With no body yet, the new
// value is simply stored.
void Collider2D::shapeChanged() {
  if (physics_ && shape_ && shape_->body) physics_->colliderChanged(*this);
}

void Collider2D::setOffset(Vec2 offset) {
  offset_ = offset;
  shapeChanged();
}

void Collider2D::setTrigger(bool on) {
  // Setting the same value again must not disturb the physics shape.
  if (trigger_ == on) return;
  trigger_ = on;
  shapeChanged();
}

void Collider2D::setDensity(float density) {
  density_ = std::max(density, 0.f);
  shapeChanged();
}

void Collider2D::setFriction(float friction) {
  friction_ = friction;
  // The fixture takes friction in place, so this skips shapeChanged(). Bounciness works the same
  // way.
  if (shape_ && shape_->fixture) shape_->fixture->SetFriction(friction);
}

void Collider2D::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (shape_ && shape_->fixture) shape_->fixture->SetRestitution(bounciness);
}

// Null while the collider has no body, and also when its body belongs to no RigidBody2D.
RigidBody2D* Collider2D::attachedRigidBody() const {
  return shape_ && shape_->body ? shape_->body->rigidBody : nullptr;
}

std::optional<Bounds> Collider2D::bounds() const {
  if (!isActiveAndEnabled()) return std::nullopt;
  Affine a = object().localToWorld();
  Vec3 c = a.point({offset_.x, offset_.y, 0});
  float ex, ey;
  if (kind_ == Kind::Box) {
    // The cast relies on kind_ matching the derived class. A new kind needs its own branch here,
    // in overlapPoint() and in checkFields().
    Vec2 size = static_cast<const BoxCollider2D*>(this)->size();
    // Half edges in world space. A 2 by 1 box turned 90 degrees has hx (0, 1) and hy (-0.5, 0), so
    // it reaches 0.5 in x and 1 in y.
    Vec3 hx = a.m[0] * (std::fabs(size.x) / 2), hy = a.m[1] * (std::fabs(size.y) / 2);
    ex = std::fabs(hx.x) + std::fabs(hy.x);
    ey = std::fabs(hx.y) + std::fabs(hy.y);
  } else {
    // A circle stays a circle under uneven scale and takes the larger one: radius 0.5 scaled by
    // (2, 1) becomes 1.
    float r = std::fabs(static_cast<const CircleCollider2D*>(this)->radius()) *
              std::max(length2(a.m[0]), length2(a.m[1]));
    ex = ey = r;
  }
  // The bounds have no depth; they lie at the object's own z.
  float z = a.t.z;
  return Bounds{{c.x - ex, c.y - ey, z}, {c.x + ex, c.y + ey, z}};
}

bool Collider2D::overlapPoint(Vec2 point) const {
  if (!isActiveAndEnabled()) return false;
  Affine a = object().localToWorld();
  Vec3 c = a.point({offset_.x, offset_.y, 0});
  float dx = point.x - c.x, dy = point.y - c.y;
  if (kind_ == Kind::Circle) {
    float r = std::fabs(static_cast<const CircleCollider2D*>(this)->radius()) *
              std::max(length2(a.m[0]), length2(a.m[1]));
    // Comparing squares avoids a root; a point on the rim counts as inside.
    return dx * dx + dy * dy <= r * r;
  }
  // The point in the box's own axes: solve [m0 m1] (u, v) = d in the plane.
  float det = a.m[0].x * a.m[1].y - a.m[1].x * a.m[0].y;
  // The box has collapsed to a line in the plane, so there is no solution and the division below
  // would fail.
  if (std::fabs(det) < 1e-12f) return false;
  // Cramer's rule gives local coordinates, so turn and scale need no further care. With scale (2,
  // 1), det is 2 and a point 1 to the right has u = 0.5, just on the edge of a box of width 1.
  float u = (dx * a.m[1].y - dy * a.m[1].x) / det;
  float w = (a.m[0].x * dy - a.m[0].y * dx) / det;
  Vec2 size = static_cast<const BoxCollider2D*>(this)->size();
  return std::fabs(u) <= std::fabs(size.x) / 2 && std::fabs(w) <= std::fabs(size.y) / 2;
}

void Collider2D::fields(FieldVisitor& v) {
  v("offset", offset_);
  v("isTrigger", trigger_);
  v("density", density_);
  v("friction", friction_);
  v("bounciness", bounciness_);
}

void Collider2D::observe(FieldVisitor& v) {
  fields(v);
  BoundsGroup group(bounds());
  v.visitGroup("bounds", group);
  ObjectRef body;  // the object of the rigid body it is part of; null when static on its own
  if (RigidBody2D* rb = attachedRigidBody()) body = &rb->object();
  v("body", body);
}

void BoxCollider2D::setSize(Vec2 size) {
  size_ = size;
  shapeChanged();
}

void BoxCollider2D::fields(FieldVisitor& v) {
  v("size", size_);
  Collider2D::fields(v);
}

void CircleCollider2D::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CircleCollider2D::fields(FieldVisitor& v) {
  v("radius", radius_);
  Collider2D::fields(v);
}

Component::FieldError Collider2D::checkFields() const {
  using B = PhysicsBounds;
  if (!within(offset_, B::kMaxCoordinate)) return {"offset", boundText(B::kMaxCoordinate)};
  if (!inRange(density_, 0, B::kMaxMaterial)) return {"density", rangeText(0, B::kMaxMaterial)};
  if (!inRange(friction_, 0, B::kMaxMaterial)) return {"friction", rangeText(0, B::kMaxMaterial)};
  if (!inRange(bounciness_, 0, B::kMaxMaterial)) return {"bounciness", rangeText(0, B::kMaxMaterial)};
  // The range check admits 0, so the second test rules it out: a 2D shape needs a real extent.
  auto size = [](float v) { return inRange(v, 0, B::kMaxSize) && v > 0; };
  if (kind_ == Kind::Box) {
    Vec2 s = static_cast<const BoxCollider2D*>(this)->size();
    if (!size(s.x) || !size(s.y)) return {"size", rangeText(0, B::kMaxSize, true)};
  } else if (!size(static_cast<const CircleCollider2D*>(this)->radius())) {
    return {"radius", rangeText(0, B::kMaxSize, true)};
  }
  return {};
}

}  // namespace engine
