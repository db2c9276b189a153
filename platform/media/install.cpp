/*
 * Plugs the media module into an engine: one function registers its component types and adds the
 * two systems that serve them, the other gives the driver a command that reports the sounds now
 * playing.
 */
#include "platform/media/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/media/line_material.h"
#include "platform/media/line_renderer.h"
#include "platform/media/particle_emitter.h"
#include "platform/media/particles.h"

namespace engine {

void installMedia(Engine& engine) {
  engine.registry().add<AudioSource>("AudioSource");
  engine.registry().add<ParticleEmitter>("ParticleEmitter");
  engine.registry().add<LineRenderer>("LineRenderer");
  engine.registry().add<LineMaterial>("LineMaterial");
  engine.addSystem<Audio>(engine);
  // Emitters look this system up when they are enabled and get their frames from its list.
  engine.addSystem<Particles>(engine);
}

void installMediaCommands(Driver& driver) {
  // {"cmd":"sounds"}: the audio sources that play now.
  driver.addCommand("sounds", [&driver](const nlohmann::json&, nlohmann::json& reply) {
    // Made an array up front, so the reply holds [] rather than null when nothing plays.
    nlohmann::json list = nlohmann::json::array();
    for (AudioSource* s : driver.engine().findComponents<AudioSource>())
      if (s->isPlaying())
        list.push_back({{"object", s->object().name()},
                        {"clip", s->clip},
                        {"loop", s->loop},
                        {"playingTime", s->playingTime()}});
    reply["sounds"] = list;
  });
}

}  // namespace engine
