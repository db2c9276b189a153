/*
 * Pours drops from a tap for as long as the behaviour is enabled. The first enabling schedules the
 * close by name and starts the sound. Each update then checks the spawn interval, next the level's
 * drop cap, and only after both copies a template, sets it up and places it near the tap. Closing,
 * by the timer or by a full level, disables the behaviour and so ends the pouring.
 */
#include "puzzle/particle_generator.h"

#include <string>

#include "navigation/lookup.h"
#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/sprites/sprite_renderer.h"
#include "puzzle/live_drops.h"

namespace game {

namespace {
constexpr float kJitter = 0.001f;
}

void ParticleGenerator::fields(engine::FieldVisitor& v) {
  v("PARTICLE_LIFETIME", PARTICLE_LIFETIME);
  v("particleForce", particleForce);
  int state = particlesState;
  v("particlesState", state, DynamicParticle::kStateNames);
  particlesState = static_cast<DynamicParticle::STATES>(state);
  v("particlesParent", particlesParent);
  v("particleSprite", particleSprite);
}

void ParticleGenerator::observe(engine::FieldVisitor& v) {
  v("SPAWN_INTERVAL", SPAWN_INTERVAL);
  v("lastSpawnTime", lastSpawnTime);
  fields(v);
}

void ParticleGenerator::onEnable() {
  // A later enabling neither schedules a second close nor replays the sound.
  if (opened_) return;
  opened_ = true;
  invokeLater("TapClose", kOpenSeconds);
  playSound(*this, object());
}

void ParticleGenerator::update() {
  auto now = static_cast<float>(clock().time());
  // Time missed in a slow frame is not made up, as lastSpawnTime becomes now: at an interval of
  // 0.01 s, a frame of 0.05 s still gives one drop, not five.
  if (!(now > lastSpawnTime + SPAWN_INTERVAL)) return;
  if (LiveDrops& drops = LiveDrops::of(engine()); drops.full()) {
    if (drops.firstOverflow())
      warn("ParticleGenerator of \"" + object().name() + "\": the level already holds " +
           std::to_string(drops.cap()) + " drops, the most it may; the tap closes");
    TapClose();
    return;
  }
  engine::Object* particle = engine().copyTemplate("DynamicParticle");
  if (!particle) {
    warn("ParticleGenerator of \"" + object().name() + "\": no template \"DynamicParticle\"");
    // Without this the same warning would be written again on each following frame.
    setEnabled(false);
    return;
  }
  if (auto* body = particle->get<engine::RigidBody2D>()) body->addForce({particleForce.x, particleForce.y});
  if (auto* drop = particle->get<DynamicParticle>()) {
    drop->particleLifeTime = PARTICLE_LIFETIME;
    drop->SetState(particlesState);
  }
  if (!particleSprite.empty())
    if (auto* look = particle->get<engine::SpriteRenderer>()) look->sprite = particleSprite;
  engine::Vec3 tap = object().position();
  if (!jitter_) jitter_.emplace(engine().settings().seed, object().name());
  float x = tap.x + jitter_->next();
  float y = tap.y + jitter_->next();
  particle->setPosition({x, y, 0});
  if (particlesParent) particle->setParent(particlesParent.get(), true);
  lastSpawnTime = now;
}

void ParticleGenerator::TapClose() {
  if (auto* sound = object().get<engine::AudioSource>()) sound->stop();
  setEnabled(false);
}

TapJitter::TapJitter(std::uint64_t seed, std::string_view tapName) {
  std::uint32_t h = 2166136261u;  // FNV-1a of the name
  for (unsigned char c : tapName) h = (h ^ c) * 16777619u;
  random_ = static_cast<std::uint32_t>(seed * 2654435761u) + h;
  // Xorshift turns zero into zero for ever, which would fix the jitter at -0.001.
  if (random_ == 0) random_ = 0x9e3779b9u;
}

float TapJitter::next() {
  // xorshift32: small, and the same on every platform.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The state runs from 1 to 4294967295, so unit ends at exactly 1 and the result at +0.001.
  double unit = static_cast<double>(random_) / 4294967295.0;
  return static_cast<float>((unit * 2 - 1) * kJitter);
}

}  // namespace game
