// The settings panel: effects, music and vibration switched on and off,
// opened from a gear button (the main menu's, the pause panel's). Each
// switch is a UI button with a text saying ON or OFF; the choice is stored
// and honoured at once (PlayerSettings).
//
// Objects it uses, by name: "S_Window" (the panel, shown while open) and the
// switches "S_Sound", "S_Music", "S_Vibration", each with its text child
// "S_SoundState", "S_MusicState", "S_VibrationState".
#pragma once

#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class SettingsPanel : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<SettingsPanel>& t);

  void Open();
  void Close();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();

  // Opened from another panel, which shows itself again once this closes.
  void open(std::function<void()> onClose);
  bool isOpen() const { return open_; }

  void start() override;
  void observe(engine::FieldVisitor& v) override;

 private:
  void toggle(const char* key);
  void showSwitches();

  bool open_ = false;
  std::function<void()> onClose_;
};

}  // namespace game
