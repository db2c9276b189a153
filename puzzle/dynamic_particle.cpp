/*
 * Carries one drop from its count in LiveDrops to its destruction. SetState changes gravity and
 * layer when the state changes, while update applies what the current state needs each frame.
 * Contacts drive the rest: lava turns a water drop into GAS, and a "Hot" object sets gas and
 * startTime, from which shrink works out the remaining size.
 */
#include "puzzle/dynamic_particle.h"

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/sprites/sprite_renderer.h"
#include "puzzle/live_drops.h"

namespace game {

namespace {
// Vapour stops being pushed once it rises this fast (units per second).
constexpr float kGasTopSpeed = 50;
}  // namespace

void DynamicParticle::describe(engine::TypeBuilder<DynamicParticle>& t) {
  t.op("SetLifeTime", &DynamicParticle::SetLifeTimeSeconds);
}

void DynamicParticle::observe(engine::FieldVisitor& v) {
  int state = currentState;
  v("currentState", state, kStateNames);
  v("GAS_FLOATABILITY", GAS_FLOATABILITY);
  v("particleLifeTime", particleLifeTime);
  v("startTime", startTime);
  v("gas", gas);
  v("GasCol", GasCol);
  v("scaleValue", scaleValue);
}

engine::RigidBody2D* DynamicParticle::body() const { return object().get<engine::RigidBody2D>(); }

// A state set before this call is kept; only a drop still at NONE becomes WATER.
void DynamicParticle::awake() {
  LiveDrops::of(engine()).added();
  counted_ = true;
  if (currentState == NONE) SetState(WATER);
}

// counted_ keeps the tally paired: a drop that was never added is not removed, and a second call
// changes nothing.
void DynamicParticle::onDestroy() {
  if (counted_) LiveDrops::of(engine()).removed();
  counted_ = false;
}

// Asking for the current state does nothing, so gravity, velocity and lifetime are left alone.
// NONE destroys the drop and returns before currentState is written.
void DynamicParticle::SetState(STATES newState) {
  if (newState == currentState) return;
  engine::RigidBody2D* rb = body();
  switch (newState) {
    case WATER:
      if (rb) rb->setGravityScale(1.0f);
      break;
    case GAS:
      // Entering GAS halves the lifetime, so 3 seconds become 1.5. The early return above stops
      // repeated lava contacts from halving it again.
      particleLifeTime *= 0.5f;
      if (rb) rb->setGravityScale(0);
      if (int gasLayer = engine().layerIndex("Gas"); gasLayer >= 0) object().setLayer(gasLayer);
      break;
    case LAVA:
      if (rb) rb->setGravityScale(0.3f);
      break;
    case NONE:
      destroy(object());
      return;
  }
  currentState = newState;
  if (rb) rb->setVelocity({0, 0});
}

void DynamicParticle::update() {
  switch (currentState) {
    case WATER:
    case LAVA:
      shrink();
      break;
    case GAS:
      // Forces add up until the next physics step, and a paused game takes none.
      if (engine::RigidBody2D* rb = body(); rb && rb->velocity().y < kGasTopSpeed && !clock().paused())
        rb->addForce({0, GAS_FLOATABILITY});
      shrink();
      break;
    case NONE:
      break;
  }
}

void DynamicParticle::shrink() {
  // The GAS state alone does not shrink a drop; it keeps its size until a "Hot" contact sets gas.
  if (!gas) return;
  // With startTime 10 and a lifetime of 3, the scale is 0.5 at 11.5 seconds; at 13 it reaches 0
  // and the drop is destroyed.
  scaleValue = 1 - (static_cast<float>(clock().time()) - startTime) / particleLifeTime;
  if (scaleValue > 0)
    object().setLocalScale({scaleValue, scaleValue, 0});
  else
    destroy(object());
}

void DynamicParticle::touched(const engine::Contact2D& contact) {
  if (!contact.other) return;
  if (currentState == WATER && contact.other->tag() == "DynamicParticle") {
    auto* other = contact.otherCollider ? contact.otherCollider->object().get<DynamicParticle>() : nullptr;
    // Only the water side changes here; the lava drop keeps its state.
    if (other && other->currentState == LAVA) SetState(GAS);
  }
  if (contact.other->tag() != "Hot") return;
  startTime = static_cast<float>(clock().time());
  gas = true;
  auto* sprite = object().get<engine::SpriteRenderer>();
  if (sprite) sprite->color = GasCol;
  if (engine::RigidBody2D* rb = body()) {
    rb->setVelocity({0, 0});
    rb->setGravityScale(-0.5f);
  }
  if (auto* collider = object().get<engine::Collider2D>()) collider->setEnabled(false);
  if (sprite) sprite->order = 3;
}

}  // namespace game
