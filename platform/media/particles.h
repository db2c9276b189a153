// Steps every enabled particle emitter once a frame (stage 4, after
// sequences and delayed calls, so a play() of this frame is seen).
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace engine {

class Engine;
class ParticleEmitter;

class Particles : public System {
 public:
  explicit Particles(Engine& engine) : engine_(engine) {}

  void animate() override;

  // Emitters join while enabled and active.
  void add(ParticleEmitter& emitter);
  void remove(const ParticleEmitter& emitter);
  // Each emitter's random numbers start from its own seed: runs repeat exactly.
  unsigned nextSeed();
  std::size_t liveParticles() const;

 private:
  Engine& engine_;
  std::vector<Ref<ParticleEmitter>> emitters_;
  unsigned seeds_ = 0;
};

}  // namespace engine
