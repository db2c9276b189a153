/*
 * Every lookup here goes through an Asking, a short-lived view of who asks that finds an object,
 * then a component on it, and warns at the first step that fails. Both kinds of asker, a live
 * behaviour and a stored Caller, are turned into one by asking(), so their warnings read alike.
 * The sound and burst functions hand the result to play(), which skips null.
 */
#include "navigation/lookup.h"

#include <utility>

#include "navigation/sprite_button.h"
#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_emitter.h"

namespace game {

namespace {

// Views of a Caller's names, so a behaviour's own lookups copy no strings.
struct Asking {
  engine::Engine& engine;
  // These borrow their text, so an Asking must not outlive the behaviour or Caller it was made
  // from; each use here ends within one expression.
  std::string_view who, holder;
  bool quiet = false;

  // With who "Drag" and holder "pan", asking for the AudioSource of an "oil" that has none logs:
  // Drag of "pan": "oil" has no AudioSource. An empty holder drops the "of" part.
  void warn(std::string_view what) const {
    if (quiet) return;
    std::string text(who);
    if (!holder.empty()) text += " of \"" + std::string(holder) + "\"";
    engine.log().warning(text + ": " + std::string(what));
  }
  engine::Object* find(std::string_view name) const {
    engine::Object* o = engine.find(name);
    if (!o) warn("no object \"" + std::string(name) + "\" in the scene");
    return o;
  }
  template <class T>
  T* part(engine::Object& o, const char* typeName) const {
    T* t = o.get<T>();
    if (!t) warn("\"" + o.name() + "\" has no " + typeName);
    return t;
  }
  // A missing object is warned about once, by find; the component step is then not reached, so no
  // second warning follows.
  template <class T>
  T* part(std::string_view name, const char* typeName) const {
    engine::Object* o = find(name);
    return o ? part<T>(*o, typeName) : nullptr;
  }
};

Asking asking(const engine::Behaviour& b) { return {b.engine(), b.typeName(), b.object().name()}; }
Asking asking(const Caller& c) { return {*c.engine, c.who, c.holder, c.quiet}; }

template <class T>
void play(T* part) {
  if (part) part->play();
}

}  // namespace

engine::Object* lookUp(const engine::Behaviour& who, std::string_view name) { return asking(who).find(name); }

SpriteButton* buttonOf(const engine::Behaviour& who, std::string_view name) {
  return asking(who).part<SpriteButton>(name, "SpriteButton");
}

Caller::Caller(const engine::Behaviour& b)
    : engine(&b.engine()), who(b.typeName()), holder(b.object().name()) {}
Caller::Caller(engine::Engine& e, std::string w, std::string h)
    : engine(&e), who(std::move(w)), holder(std::move(h)) {}

void Caller::warn(std::string_view what) const { asking(*this).warn(what); }
engine::Object* Caller::find(std::string_view name) const { return asking(*this).find(name); }

engine::AudioSource* soundOf(const Caller& who, std::string_view name) {
  return asking(who).part<engine::AudioSource>(name, "AudioSource");
}
engine::ParticleEmitter* burstOf(const Caller& who, std::string_view name) {
  return asking(who).part<engine::ParticleEmitter>(name, "ParticleEmitter");
}

void playSound(const Caller& who, std::string_view name) { play(soundOf(who, name)); }
void playBurst(const Caller& who, std::string_view name) { play(burstOf(who, name)); }
void playSound(const Caller& who, engine::Object& object) {
  play(asking(who).part<engine::AudioSource>(object, "AudioSource"));
}
void playBurst(const Caller& who, engine::Object& object) {
  play(asking(who).part<engine::ParticleEmitter>(object, "ParticleEmitter"));
}

}  // namespace game
