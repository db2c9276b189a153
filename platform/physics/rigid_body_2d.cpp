/*
 * Keeps a body's settings and motion in plain fields and passes changes on to the Box2D body while
 * body_ is set. Most setters store the value, bounded where it is a free number, before handing it
 * over, so it is there whether or not a body exists. Velocity, spin, mass and position are read
 * from the live body when there is one and from the fields or the object otherwise. Changes that
 * take more than one Box2D call, such as type and mass, go through physics_.
 */
#include "platform/physics/rigid_body_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/world_2d.h"

namespace engine {

namespace {

// In the order of BodyType's values, because type_ is handed to the visitor together with this
// list.
constexpr std::string_view kBodyTypes[] = {"dynamic", "kinematic", "static"};
constexpr std::string_view kDetections[] = {"discrete", "continuous"};

// Code may compute anything: what reaches Box2D stays finite and in bounds.
float bounded(float v, float limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.f; }
Vec2 bounded(Vec2 v, float limit) { return {bounded(v.x, limit), bounded(v.y, limit)}; }

}  // namespace

RigidBody2D::~RigidBody2D() {
  if (physics_ && body_) physics_->bodyDisabled(*this, /*reattach=*/false);
}

void RigidBody2D::onEnable() {
  physics_ = engine().system<Physics2D>();
  if (physics_) physics_->bodyEnabled(*this);
}

void RigidBody2D::onDisable() {
  if (physics_) physics_->bodyDisabled(*this, /*reattach=*/true);
}

void RigidBody2D::setBodyType(BodyType type) {
  // Keeps type_ within the three names even when a caller casts an odd number: 7 becomes 2,
  // static.
  type_ = std::clamp(static_cast<int>(type), 0, 2);
  if (body_) physics_->bodyTypeChanged(*this);
}

void RigidBody2D::setGravityScale(float scale) {
  // Assigns the parameter as well as the field, so the body below receives the bounded value and
  // not the raw one.
  gravityScale_ = scale = bounded(scale, PhysicsBounds::kMaxGravityScale);
  if (body_) {
    body_->body->SetGravityScale(scale);
    // Box2D does not wake a body when its gravity scale changes, and a sleeping one would hang
    // where it is despite the new pull.
    body_->body->SetAwake(true);
  }
}

Vec2 RigidBody2D::velocity() const {
  return body_ ? physics2d::fromB2(body_->body->GetLinearVelocity()) : velocity_;
}

void RigidBody2D::setVelocity(Vec2 velocity) {
  velocity_ = velocity = bounded(velocity, PhysicsBounds::kMaxSpeed);
  // Box2D wakes the body only for a velocity other than zero, and ignores the call on a static
  // body.
  if (body_) body_->body->SetLinearVelocity(physics2d::toB2(velocity));
}

float RigidBody2D::angularVelocity() const {
  // Box2D works in radians: a body turning at pi radians a second reads as 180 here.
  return body_ ? body_->body->GetAngularVelocity() / kDegToRad : angularVelocity_;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond = bounded(degreesPerSecond, PhysicsBounds::kMaxAngularSpeed);
  if (body_) body_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void RigidBody2D::addForce(Vec2 force) {
  force = bounded(force, PhysicsBounds::kMaxForce);
  // The flag wakes a sleeping body, which would otherwise ignore the force.
  if (body_)
    body_->body->ApplyForceToCenter(physics2d::toB2(force), true);
  else
    force_ = {force_.x + force.x, force_.y + force.y};
}

void RigidBody2D::addImpulse(Vec2 impulse) {
  impulse = bounded(impulse, PhysicsBounds::kMaxForce);
  if (body_) {
    body_->body->ApplyLinearImpulseToCenter(physics2d::toB2(impulse), true);
    return;
  }
  // Without a body the mass is the set one (automatic mass needs the shapes).
  float m = autoMass_ || mass_ <= 0 ? 1 : mass_;
  // An impulse of 6 on a set mass of 2 adds 3 units per second; with automatic mass, counted as 1
  // here, it adds 6.
  velocity_ = {velocity_.x + impulse.x / m, velocity_.y + impulse.y / m};
}

void RigidBody2D::setUseAutoMass(bool on) {
  if (autoMass_ == on) return;
  // Copies the computed mass while the body still has it; massChanged() is called only after both
  // fields are updated.
  if (!on && body_) mass_ = body_->body->GetMass();
  autoMass_ = on;
  if (body_) physics_->massChanged(*this);
}

float RigidBody2D::mass() const {
  if (body_) return body_->body->GetMass();
  return mass_;
}

void RigidBody2D::setMass(float mass) {
  if (autoMass_) return;
  // A value that is not finite leaves the earlier mass in place, where bounded() would have turned
  // it into 0.
  mass_ = std::isfinite(mass) ? std::clamp(mass, 0.f, PhysicsBounds::kMaxMass) : mass_;
  if (body_) physics_->massChanged(*this);
}

void RigidBody2D::setSimulated(bool on) {
  simulated_ = on;
  if (body_) body_->body->SetEnabled(on);
}

void RigidBody2D::setContinuous(bool on) {
  detection_ = on ? 1 : 0;
  if (body_) body_->body->SetBullet(on);
}

bool RigidBody2D::isAwake() const { return body_ && body_->body->IsEnabled() && body_->body->IsAwake(); }

Vec2 RigidBody2D::position() const {
  if (body_) return physics2d::fromB2(body_->body->GetPosition());
  Vec3 p = object().position();
  return {p.x, p.y};
}

void RigidBody2D::fields(FieldVisitor& v) {
  v("bodyType", type_, kBodyTypes);
  v("gravityScale", gravityScale_);
  v("useAutoMass", autoMass_);
  v("mass", mass_);
  v("simulated", simulated_);
  v("collisionDetection", detection_, kDetections);
  v("linearDrag", linearDrag_);
  v("angularDrag", angularDrag_);
  v("fixedRotation", fixedRotation_);
}

Component::FieldError RigidBody2D::checkFields() const {
  using B = PhysicsBounds;
  // Zero passes the range test, so it is ruled out separately; written as a negation, the test
  // also fails for NaN. The first field found out of range is the one reported.
  if (!inRange(mass_, 0, B::kMaxMass) || !(mass_ > 0)) return {"mass", rangeText(0, B::kMaxMass, true)};
  if (!within(gravityScale_, B::kMaxGravityScale)) return {"gravityScale", boundText(B::kMaxGravityScale)};
  if (!inRange(linearDrag_, 0, B::kMaxMaterial)) return {"linearDrag", rangeText(0, B::kMaxMaterial)};
  if (!inRange(angularDrag_, 0, B::kMaxMaterial)) return {"angularDrag", rangeText(0, B::kMaxMaterial)};
  return {};
}

void RigidBody2D::observe(FieldVisitor& v) {
  // The visitor gets local copies, so nothing it does to them reaches the body. Mass, velocity and
  // spin come through the getters and therefore show the live body's values.
  int type = type_, detection = detection_;
  float gravityScale = gravityScale_, m = mass(), linearDrag = linearDrag_, angularDrag = angularDrag_;
  bool autoMass = autoMass_, simulated = simulated_, fixedRotation = fixedRotation_, awakeNow = isAwake();
  Vec2 vel = velocity();
  float spin = angularVelocity();
  v("bodyType", type, kBodyTypes);
  v("gravityScale", gravityScale);
  v("useAutoMass", autoMass);
  v("mass", m);
  v("simulated", simulated);
  v("collisionDetection", detection, kDetections);
  v("linearDrag", linearDrag);
  v("angularDrag", angularDrag);
  v("fixedRotation", fixedRotation);
  v("velocity", vel);
  v("angularVelocity", spin);
  v("awake", awakeNow);
}

}  // namespace engine
