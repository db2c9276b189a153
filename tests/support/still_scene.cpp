/*
 * Turns the state of a scene into JSON that can be compared as a value, without stepping the
 * engine. The picture is an array in the engine's visiting order, so the same objects visited in
 * another order compare as different. The sounds are an object keyed by name, empty when nothing
 * plays.
 */
#include "tests/support/still_scene.h"

#include "platform/media/audio_source.h"
#include "platform/media/particle_emitter.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/sprites/toolkit_sprite.h"

namespace testing_support {

using nlohmann::json;

namespace {

json vec(engine::Vec3 v) { return {v.x, v.y, v.z}; }

bool under(const engine::Object& o, const std::set<std::string>& roots) {
  // Starts at the object itself, so a named root is left out along with everything below it.
  for (const engine::Object* p = &o; p; p = p->parent())
    if (roots.count(p->name())) return true;
  return false;
}

}  // namespace

json whatShows(const engine::Engine& engine, const std::set<std::string>& leftOut) {
  json all = json::array();
  engine.forEachObject([&](engine::Object& o) {
    if (under(o, leftOut)) return;
    json j = {{"name", o.name()},
              {"active", o.activeInHierarchy()},
              {"position", vec(o.position())},
              {"scale", vec(o.localScale())},
              {"rotation", vec(o.euler())}};
    if (auto* r = o.get<engine::SpriteRenderer>()) j["sprite"] = r->sprite.path;
    if (auto* t = o.get<engine::ToolkitSprite>()) j["frame"] = t->frameId();
    if (auto* e = o.get<engine::ParticleEmitter>()) {
      json particles = json::array();
      for (const engine::Particle& p : e->particles()) particles.push_back(vec(p.position));
      j["particles"] = particles;
    }
    all.push_back(j);
  });
  return all;
}

json soundsPlaying(const engine::Engine& engine) {
  json out = json::object();
  engine.forEachObject([&](engine::Object& o) {
    // Names are the keys, so of several playing sources under one name the last visited stays.
    for (auto* s : o.getAll<engine::AudioSource>())
      if (s->isPlaying()) out[o.name()] = s->playingTime();
  });
  return out;
}

}  // namespace testing_support
