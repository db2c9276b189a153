// One drop of the level's liquid: a small rigid body whose state decides its
// gravity, its physics layer and what it does every frame. Touching a "Hot"
// object makes it evaporate: it takes the vapour colour, drifts up, stops
// colliding and shrinks away over its lifetime.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace engine {
class RigidBody2D;
}

namespace game {

class DynamicParticle : public engine::Behaviour {
 public:
  enum STATES : int { WATER = 0, GAS = 1, LAVA = 2, NONE = 3 };
  static constexpr std::array<std::string_view, 4> kStateNames = {"WATER", "GAS", "LAVA", "NONE"};

  STATES currentState = NONE;
  float GAS_FLOATABILITY = 7.0f;
  float particleLifeTime = 3.0f;
  float startTime = 0;
  bool gas = false;  // evaporation has begun (a "Hot" contact, not the GAS state)
  engine::Color GasCol{0.85f, 0.9f, 0.95f, 0.6f};
  float scaleValue = 0;

  static void describe(engine::TypeBuilder<DynamicParticle>& t);
  void fields(engine::FieldVisitor& v) override { v("GasCol", GasCol); }
  void observe(engine::FieldVisitor& v) override;

  void SetState(STATES newState);
  void SetLifeTime(float time) { particleLifeTime = time; }
  // Bindings by name pass at most an int: the lifetime in whole seconds.
  void SetLifeTimeSeconds(int seconds) { SetLifeTime(static_cast<float>(seconds)); }

  void awake() override;
  void onDestroy() override;
  void update() override;
  void onCollisionEnter2D(const engine::Contact2D& contact) override { touched(contact); }
  void onTriggerEnter2D(const engine::Contact2D& contact) override { touched(contact); }

 private:
  engine::RigidBody2D* body() const;
  void shrink();
  void touched(const engine::Contact2D& contact);

  bool counted_ = false;  // in the level's LiveDrops
};

}  // namespace game
