/*
 * Shows and flips the three player settings. A toggle goes through PlayerSettings, which stores
 * and applies it, and then showSwitches redraws the switches from the stored values, so the panel
 * keeps no copy of its own. open_ guards opening and closing, and a callback passed to open gets
 * its turn when Close runs.
 */
#include "navigation/settings_panel.h"

#include <string>
#include <utility>

#include "navigation/lookup.h"
#include "navigation/player_settings.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace game {

namespace {

struct Switch {
  const char* key;
  const char* object;
};
constexpr Switch kSwitches[] = {
    {kSoundKey, "S_Sound"}, {kMusicKey, "S_Music"}, {kVibrationKey, "S_Vibration"}};

const engine::Color kOnColor{0.30f, 0.69f, 0.31f, 1}, kOffColor{0.62f, 0.60f, 0.58f, 1};

}  // namespace

void SettingsPanel::describe(engine::TypeBuilder<SettingsPanel>& t) {
  t.op("Open", &SettingsPanel::Open)
      .op("Close", &SettingsPanel::Close)
      .op("ToggleSound", &SettingsPanel::ToggleSound)
      .op("ToggleMusic", &SettingsPanel::ToggleMusic)
      .op("ToggleVibration", &SettingsPanel::ToggleVibration);
}

void SettingsPanel::start() { showSwitches(); }

void SettingsPanel::observe(engine::FieldVisitor& v) { v("open", open_); }

void SettingsPanel::Open() { open({}); }

void SettingsPanel::open(std::function<void()> onClose) {
  // A second open is ignored along with its callback; the first caller's callback stays in place.
  if (open_) return;
  open_ = true;
  onClose_ = std::move(onClose);
  showSwitches();
  if (engine::Object* window = lookUp(*this, "S_Window")) window->setActive(true);
}

void SettingsPanel::Close() {
  if (!open_) return;
  open_ = false;
  if (engine::Object* window = lookUp(*this, "S_Window")) window->setActive(false);
  // The callback is moved out and onClose_ emptied before it runs, so it runs once per opening and
  // could itself open the panel again.
  if (auto done = std::exchange(onClose_, {})) done();
}

void SettingsPanel::ToggleSound() { toggle(kSoundKey); }
void SettingsPanel::ToggleMusic() { toggle(kMusicKey); }
void SettingsPanel::ToggleVibration() { toggle(kVibrationKey); }

void SettingsPanel::toggle(const char* key) {
  PlayerSettings& settings = PlayerSettings::of(engine());
  // A stored 2 reads as on, so the first toggle stores 0.
  bool on = !settings.on(key);
  settings.set(key, on);
  log(std::string("Setting ") + key + (on ? " on" : " off"));
  showSwitches();
}

void SettingsPanel::showSwitches() {
  PlayerSettings& settings = PlayerSettings::of(engine());
  for (const Switch& s : kSwitches) {
    engine::Object* button = lookUp(*this, s.object);
    // A switch the scene lacks is skipped; the others are still drawn.
    if (!button) continue;
    bool on = settings.on(s.key);
    if (auto* image = button->get<engine::Image>()) image->color = on ? kOnColor : kOffColor;
    if (engine::Object* state = lookUp(*this, std::string(s.object) + "State"))
      if (auto* text = state->get<engine::Text>()) text->text = on ? "ON" : "OFF";
  }
}

}  // namespace game
