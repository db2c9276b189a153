// 2D colliders: boxes and circles. A collider joins the nearest body at or
// above its object (see RigidBody2D); one with no body anywhere above is a
// static collider that follows its object. The object's world scale scales
// the shape. A disabled collider, or one on an inactive object, takes part
// in nothing: no contacts, no ray hits, no presses, no bounds.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/physics/geometry.h"

namespace engine {

class Physics2D;
class RigidBody2D;
namespace physics2d {
struct Shape;
}

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Where the shape sits in its object's local space.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  // A trigger reports contacts (onTriggerEnter2D) but does not push back.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  float density() const { return density_; }  // mass per square unit, for automatic mass
  void setDensity(float density);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }  // 0: no bounce, 1: keeps its speed
  void setBounciness(float bounciness);

  // The body this collider is a fixture of; null for a static collider of its own.
  RigidBody2D* attachedRigidBody() const;
  // World-space bounds of the shape, at the object's world z; none while the
  // collider takes part in nothing.
  std::optional<Bounds> bounds() const;
  bool overlapPoint(Vec2 point) const;  // world units

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;  // the physics bounds
  void onEnable() override;
  void onDisable() override;

 protected:
  enum class Kind { Box, Circle };
  explicit Collider2D(Kind kind);
  void shapeChanged();  // rebuilds the fixture after a change of size or radius

 private:
  friend class Physics2D;

  Kind kind_;
  bool trigger_ = false;
  Vec2 offset_{};
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  Physics2D* physics_ = nullptr;
  std::unique_ptr<physics2d::Shape> shape_;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(Kind::Box) {}
  Vec2 size() const { return size_; }  // local units, before the object's scale
  void setSize(Vec2 size);
  void fields(FieldVisitor& v) override;

 private:
  friend class Physics2D;
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(Kind::Circle) {}
  float radius() const { return radius_; }  // scaled by the larger of the object's x and y scales
  void setRadius(float radius);
  void fields(FieldVisitor& v) override;

 private:
  friend class Physics2D;
  float radius_ = 0.5f;
};

}  // namespace engine
