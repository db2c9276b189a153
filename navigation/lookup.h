// Finding the scene objects a behaviour works on, and playing their sounds and
// bursts. A missing object or component is a fault of the scene set-up: it
// gets a warning naming who asked and what is missing, and the step is skipped.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class AudioSource;
class Behaviour;
class Engine;
class Object;
class ParticleEmitter;
}  // namespace engine

namespace game {

class SpriteButton;

engine::Object* lookUp(const engine::Behaviour& who, std::string_view name);
// The SpriteButton of the named object, or null with a warning.
SpriteButton* buttonOf(const engine::Behaviour& who, std::string_view name);

// Who asks, as the warnings name it: `Drag of "oil": ...`, or `kf: ...` for a
// step no behaviour runs. Held by value, so a step that runs after its
// behaviour has gone (a tween's completion) still names it.
struct Caller {
  Caller(const engine::Behaviour& who);  // implicit: a behaviour asks as itself
  Caller(engine::Engine& engine, std::string who, std::string holder = {});

  void warn(std::string_view what) const;
  engine::Object* find(std::string_view name) const;  // or null with a warning

  engine::Engine* engine;
  std::string who, holder;
  bool quiet = false;  // warns of nothing: a lookup repeated at every tap that has warned already
};

// Plays the audio source, or the particle emitter, of the named object or of
// the one given.
void playSound(const Caller& who, std::string_view name);
void playSound(const Caller& who, engine::Object& object);
void playBurst(const Caller& who, std::string_view name);
void playBurst(const Caller& who, engine::Object& object);

// The same parts for a caller that does more with them than play; null with a warning.
engine::AudioSource* soundOf(const Caller& who, std::string_view name);
engine::ParticleEmitter* burstOf(const Caller& who, std::string_view name);

}  // namespace game
