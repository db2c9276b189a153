/*
 * Keeps the on/off settings in the engine's preference store and passes the effects and music ones
 * on to the audio system as mutes; set stores first and then applies, because apply reads the
 * values back from the store.
 */
#include "navigation/player_settings.h"

#include "platform/core/engine.h"
#include "platform/media/audio.h"

namespace game {

PlayerSettings& PlayerSettings::of(engine::Engine& engine) {
  if (auto* s = engine.system<PlayerSettings>()) return *s;
  return engine.addSystem<PlayerSettings>(engine);
}

bool PlayerSettings::on(std::string_view key) {
  engine::PrefStore& prefs = engine_.prefs();
  if (!prefs.has(key)) return true;
  int value = prefs.get(key);
  if (value == 0 || value == 1) return value == 1;
  // insert reports true only the first time a key goes in, so a stored 2 is logged once however
  // often it is read.
  if (warned_.insert(std::string(key)).second)
    engine_.log().warning("setting \"" + std::string(key) + "\" holds " + std::to_string(value) +
                          ", not 0 or 1: read as 1 (on)");
  return true;
}

void PlayerSettings::set(std::string_view key, bool on) {
  engine_.prefs().set(key, on ? 1 : 0);
  apply();
}

void PlayerSettings::apply() {
  engine::Audio* audio = engine_.system<engine::Audio>();
  if (!audio) return;
  audio->setEffectsMuted(!on(kSoundKey));
  audio->setMusicMuted(!on(kMusicKey));
}

void PlayerSettings::sceneChanging(std::string_view next) {
  (void)next;
  apply();
}

}  // namespace game
