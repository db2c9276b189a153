// A tap: disabled in the level until the first finished line enables it.
// Its first activation opens it for 2.0 s of game time (TapClose by name),
// with its sound; while enabled it spawns one particle a frame at most.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "puzzle/dynamic_particle.h"

namespace game {

// A tap's own stream of jitter, uniform in [-0.001, 0.001]: from the engine's
// seed and the tap's name, so taps do not move in step and runs repeat.
class TapJitter {
 public:
  TapJitter(std::uint64_t seed, std::string_view tapName);
  float next();

 private:
  std::uint32_t random_ = 0;
};

class ParticleGenerator : public engine::Behaviour {
 public:
  static constexpr double kOpenSeconds = 2.0;

  float SPAWN_INTERVAL = 0.01f;
  float lastSpawnTime = std::numeric_limits<float>::lowest();  // the first enabled frame spawns
  float PARTICLE_LIFETIME = 3;
  engine::Vec3 particleForce;  // x and y only
  DynamicParticle::STATES particlesState = DynamicParticle::WATER;
  engine::ObjectRef particlesParent;
  // The look of this tap's drops (lava, say); empty keeps the template's.
  engine::SpriteRef particleSprite;

  static void describe(engine::TypeBuilder<ParticleGenerator>& t) {
    t.op("TapClose", &ParticleGenerator::TapClose);
  }
  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;

  void onEnable() override;
  void update() override;
  void TapClose();

 private:
  bool opened_ = false;
  std::optional<TapJitter> jitter_;  // made at the first drop, when the tap has its name
};

}  // namespace game
