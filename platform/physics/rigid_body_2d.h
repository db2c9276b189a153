// A 2D rigid body. Colliders on its object and below it (down to the next
// body) are its fixtures, so a parent body with collider children moves as
// one compound body. Units: world units, seconds, degrees; mass in kilograms
// of the collider density (1 per square unit by default).
//
// The body follows its object: moving the object by code or a tween moves
// the body at the next physics step; a dynamic body writes its pose back to
// the object after each step. Everything set here before the body exists
// (a disabled component, an object not yet in the scene) applies once it does.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/component.h"

namespace engine {

class Physics2D;
namespace physics2d {
struct Body;
}

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody2D : public Component {
 public:
  ~RigidBody2D() override;

  BodyType bodyType() const { return static_cast<BodyType>(type_); }
  void setBodyType(BodyType type);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);

  Vec2 velocity() const;  // units per second
  void setVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void setAngularVelocity(float degreesPerSecond);
  // A continuous force at the centre of mass; it acts over the next physics
  // step only (forces added before that step sum up). Dynamic bodies only.
  void addForce(Vec2 force);
  void addImpulse(Vec2 impulse);  // a change of momentum at once

  // With automatic mass the mass comes from the colliders' areas and
  // densities; otherwise it is the set value, spread over the same shape.
  bool useAutoMass() const { return autoMass_; }
  void setUseAutoMass(bool on);  // turning it off keeps the mass it had
  float mass() const;
  void setMass(float mass);  // ignored while automatic mass is on

  // Off: the body and its colliders take part in nothing and do not move.
  bool simulated() const { return simulated_; }
  void setSimulated(bool on);
  // Continuous collision detection against other moving bodies (fast, small bodies).
  bool continuous() const { return detection_ == 1; }
  void setContinuous(bool on);

  bool isAwake() const;   // false while the body sleeps or does not exist
  Vec2 position() const;  // the body's world position as last simulated

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;  // the physics bounds
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics2D;

  // Designer fields.
  int type_ = 0;
  float gravityScale_ = 1;
  float mass_ = 1;
  bool autoMass_ = false;
  bool simulated_ = true;
  int detection_ = 0;  // discrete, continuous
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool fixedRotation_ = false;

  // Motion kept while there is no body.
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  Vec2 force_{};

  Physics2D* physics_ = nullptr;
  physics2d::Body* body_ = nullptr;
};

}  // namespace engine
