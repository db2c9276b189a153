/*
 * Keeps the list of enabled emitters and advances each once a frame, with game or real time as the
 * emitter asks. It also hands out their random seeds.
 */
#include "platform/media/particles.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/media/particle_emitter.h"

namespace engine {

void Particles::animate() {
  float dt = engine_.clock().deltaTime(), realDt = engine_.clock().realDeltaTime();
  // Drops references whose emitter is gone before the loop below dereferences them.
  std::erase_if(emitters_, [](const Ref<ParticleEmitter>& e) { return !e; });
  for (auto& e : emitters_) e->advance(e->realTime ? realDt : dt);
}

// An emitter listed twice would run at double speed, so a repeated add is ignored.
void Particles::add(ParticleEmitter& emitter) {
  for (auto& e : emitters_)
    if (e.get() == &emitter) return;
  emitters_.emplace_back(&emitter);
}

void Particles::remove(const ParticleEmitter& emitter) {
  std::erase_if(emitters_, [&](const Ref<ParticleEmitter>& e) { return !e || e.get() == &emitter; });
}

// Depends on the order of calls: with settings seed 2 the first caller gets 15839, the next 15840.
unsigned Particles::nextSeed() { return engine_.settings().seed * 7919u + ++seeds_; }

std::size_t Particles::liveParticles() const {
  std::size_t n = 0;
  for (auto& e : emitters_)
    if (e) n += e->particles().size();
  return n;
}

}  // namespace engine
