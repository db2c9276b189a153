// A small particle effect: a burst of particles at once, or a stream at a
// rate for a while. Particles are simulated in world space with game time
// (still while the game is paused) or, for effects of the controls such as
// the tap effect, real time; the renderer draws them as moving, fading
// sprites and headless runs see the same counts.
//
// The trace gets "emitter" {object} for every play().
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace engine {

struct Particle {
  Vec3 position;                // world units
  Vec3 velocity;                // world units a second
  float age = 0, lifetime = 1;  // seconds
  Color color;                  // start colour to end colour over the lifetime
  float size = 0.1f;            // world units across
};

class ParticleEmitter : public Component {
 public:
  enum Preset { Burst, Stream };

  int preset = Burst;
  int count = 20;            // burst: particles at once
  float rate = 40;           // stream: particles a second
  float duration = 0.5f;     // stream: seconds of emission; 0 streams until stop()
  float lifetime = 0.8f;     // seconds a particle lives
  float speed = 3;           // world units a second at birth
  float speedRandom = 0.5f;  // 0: all at speed; 0.5: from half speed to full speed
  float direction = 90;      // degrees from the object's right axis (90: up)
  float spread = 360;        // cone width in degrees around direction
  float radius = 0;          // birth places lie within this distance of the object
  float gravity = 0;         // downward acceleration, world units a second squared
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float startSize = 0.2f, endSize = 0.05f;
  SpriteRef sprite;          // empty: the renderer draws a soft dot
  int order = 0;             // drawing order among renderers
  bool overCanvas = false;   // drawn after the UI canvas, over it
  int maxParticles = 500;    // births beyond this are skipped
  bool playAtStart = false;  // play when first enabled and active
  bool realTime = false;     // runs on real time, so it goes on while the game is paused

  // Starts the preset again; live particles keep going.
  void play();
  // Ends the emission and removes every particle.
  void stop();
  bool isPlaying() const;  // emitting, or particles still live
  bool isEmitting() const { return pendingBurst_ || emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // One frame of simulation; the Particles system calls it after the
  // frame's sequences and delayed calls.
  void advance(float dt);

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;
  void onEnable() override;
  void onDisable() override;

 private:
  void spawn(int n);
  float unit();  // uniform in [0, 1]

  std::vector<Particle> particles_;
  bool pendingBurst_ = false;  // born in the next advance(), where the object then is
  bool emitting_ = false;
  bool startedOnce_ = false;
  bool seeded_ = false;
  float emitted_ = 0;  // stream: seconds emitted so far
  float carry_ = 0;    // stream: the part of a particle owed from earlier frames
  std::minstd_rand rng_;
};

}  // namespace engine
