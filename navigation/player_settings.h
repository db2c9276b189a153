// The player's settings: effects, music and vibration, each on or off,
// stored as 1 or 0 under "Sound", "Music" and "Vibration" (absent: on).
// They hold from the first scene on and change at once when set.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/core/system.h"

namespace engine {
class Engine;
}

namespace game {

constexpr const char* kSoundKey = "Sound";
constexpr const char* kMusicKey = "Music";
constexpr const char* kVibrationKey = "Vibration";

class PlayerSettings : public engine::System {
 public:
  explicit PlayerSettings(engine::Engine& engine) : engine_(engine) {}

  // The one of this engine, added on first use.
  static PlayerSettings& of(engine::Engine& engine);

  // Whether the setting is on. A stored value other than 0 or 1 reads as on,
  // with one warning naming the key; the value is left as it is.
  bool on(std::string_view key);
  // Stores the setting and applies it.
  void set(std::string_view key, bool on);
  // Mutes or lets on the effects and the music as stored.
  void apply();

  // Before a scene's objects wake: its music does not start when it is off.
  void sceneChanging(std::string_view next) override;

 private:
  engine::Engine& engine_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace game
