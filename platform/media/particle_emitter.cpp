/*
 * Simulates one emitter's particles on the CPU. play() only sets flags; advance() does the work,
 * ageing and moving the live particles, dropping the expired ones, then spawning what a burst or
 * stream owes for the frame. While enabled, the emitter sits in the Particles system's list, which
 * drives advance(). Disabling it takes it off the list and clears everything through stop().
 */
#include "platform/media/particle_emitter.h"

#include <array>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/media/particles.h"

namespace engine {

namespace {

// Indexed by the Preset enum, so the order must stay Burst, Stream.
constexpr std::array<std::string_view, 2> kPresets = {"burst", "stream"};

// Ages add up a float step each frame; compare with a slack well above its rounding.
constexpr float kAgeSlack = 1e-4f;

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEmitter::play() {
  if (!isActiveAndEnabled()) {
    engine().log().warning("cannot play the disabled or inactive particle emitter of \"" + object().name() +
                           "\"");
    return;
  }
  engine().log().record("emitter", {{"object", object().name()}});
  if (preset == Burst) {
    // Just a flag: two plays before the next advance() give one burst.
    pendingBurst_ = true;
  } else {
    emitting_ = true;
    // A restarted stream gets its full duration again and owes nothing from the previous run.
    emitted_ = 0;
    carry_ = 0;
  }
}

void ParticleEmitter::stop() {
  pendingBurst_ = false;
  emitting_ = false;
  particles_.clear();
}

bool ParticleEmitter::isPlaying() const { return isEmitting() || !particles_.empty(); }

// Seeds on the first draw, not at creation, so emitters take their seeds in the order in which
// they first spawn. Without a Particles system the seed is 1.
float ParticleEmitter::unit() {
  if (!seeded_) {
    Particles* system = engine().system<Particles>();
    rng_.seed(system ? system->nextSeed() : 1u);
    seeded_ = true;
  }
  return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

// Stops at maxParticles; the births left over are lost, not put off to a later frame.
void ParticleEmitter::spawn(int n) {
  Vec3 origin = object().position();
  float turn = object().euler().z;
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // Direction 90 with spread 60 gives angles from 60 to 120 degrees, plus the object's own turn
    // about z.
    float angle = (direction + turn + (unit() - 0.5f) * spread) * kDegToRad;
    float v = speed * (1 - speedRandom * unit());
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v, 0};
    float at = unit() * 2 * kPi;
    // The root spreads births evenly over the disc; a plain unit() * radius would crowd the
    // centre. A draw of 0.25 lands at half the radius, which encloses a quarter of the area.
    float r = radius * std::sqrt(unit());
    p.position = origin + Vec3{std::cos(at) * r, std::sin(at) * r, 0};
    p.lifetime = lifetime;
    p.color = startColor;
    p.size = startSize;
    particles_.push_back(p);
  }
}

void ParticleEmitter::advance(float dt) {
  // Older particles first, so the ones born below start at age 0 and live
  // exactly their lifetime from this frame on.
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already counts in this frame's move.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    float t = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.f) : 1.f;
    p.color = mix(startColor, endColor, t);
    p.size = startSize + (endSize - startSize) * t;
  }
  // Without the slack, a sum of steps rounded to just under the lifetime would keep a particle for
  // one extra frame.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - kAgeSlack; });

  if (pendingBurst_) {
    pendingBurst_ = false;
    spawn(count);
  }
  if (emitting_) {
    // The fraction carries over, so low rates still emit. At rate 40 and dt 0.016, 0.64 is owed:
    // no birth, carry 0.64. The next frame owes 1.28: one birth, carry 0.28.
    float owed = rate * dt + carry_;
    int n = static_cast<int>(owed);
    carry_ = owed - static_cast<float>(n);
    spawn(n);
    emitted_ += dt;
    // Checked after spawning, so the frame that reaches the end still emits for its whole dt. A
    // duration of 0 never ends here.
    if (duration > 0 && emitted_ >= duration - kAgeSlack) emitting_ = false;
  }
}

void ParticleEmitter::fields(FieldVisitor& v) {
  v("preset", preset, kPresets);
  v("count", count);
  v("rate", rate);
  v("duration", duration);
  v("lifetime", lifetime);
  v("speed", speed);
  v("speedRandom", speedRandom);
  v("direction", direction);
  v("spread", spread);
  v("radius", radius);
  v("gravity", gravity);
  v("startColor", startColor);
  v("endColor", endColor);
  v("startSize", startSize);
  v("endSize", endSize);
  v("sprite", sprite);
  v("order", order);
  v("overCanvas", overCanvas);
  v("maxParticles", maxParticles);
  v("playAtStart", playAtStart);
  v("realTime", realTime);
}

void ParticleEmitter::observe(FieldVisitor& v) {
  fields(v);
  bool playing = isPlaying(), emitting = isEmitting();
  int live = static_cast<int>(particles_.size());
  v("playing", playing);
  v("emitting", emitting);
  v("particleCount", live);
}

Component::FieldError ParticleEmitter::checkFields() const {
  if (count < 0) return {"count", "expected 0 or more"};
  if (rate < 0) return {"rate", "expected 0 or more"};
  if (duration < 0) return {"duration", "expected 0 or more (0 streams until stopped)"};
  if (lifetime <= 0) return {"lifetime", "expected more than 0"};
  if (speedRandom < 0 || speedRandom > 1) return {"speedRandom", "expected a number from 0 to 1"};
  if (radius < 0) return {"radius", "expected 0 or more"};
  if (startSize < 0) return {"startSize", "expected 0 or more"};
  if (endSize < 0) return {"endSize", "expected 0 or more"};
  if (maxParticles < 0) return {"maxParticles", "expected 0 or more"};
  return {};
}

void ParticleEmitter::onEnable() {
  if (Particles* system = engine().system<Particles>()) system->add(*this);
  // startedOnce_ is never reset, so enabling the emitter again does not replay it.
  if (playAtStart && !startedOnce_) {
    startedOnce_ = true;
    play();
  }
}

// A hidden effect is over: nothing lingers to pop up when it shows again.
void ParticleEmitter::onDisable() {
  if (Particles* system = engine().system<Particles>()) system->remove(*this);
  stop();
}

}  // namespace engine
