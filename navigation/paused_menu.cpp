/*
 * Runs the pause panel: pausing and resuming flip paused_, then move the panel, swap which buttons
 * work, show or hide the shade and set the clock's time scale. Presses reach these methods through
 * the operations listed in describe, while losing focus reaches Paused_Fun through update. Leaving
 * the scene or opening an outside page goes through a sequence that waits first. Settings_Fun
 * gives the screen over to the settings panel and leaves it a callback that brings this panel
 * back.
 */
#include "navigation/paused_menu.h"

#include "navigation/lookup.h"
#include "navigation/outside.h"
#include "navigation/settings_keys.h"
#include "navigation/settings_panel.h"
#include "navigation/sprite_button.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"

namespace game {

namespace {

constexpr float kScaleSeconds = 0.5f, kScaleDelay = 0.5f;
constexpr double kSceneWait = 1, kPageWait = 0.5;  // real seconds: the game is paused meanwhile

// The pause button is a sprite button, or a UI button in a HUD row.
void enable(engine::Object& button, bool on) {
  if (auto* sprite = button.get<SpriteButton>())
    sprite->setEnabled(on);
  else if (auto* ui = button.get<engine::Button>())
    ui->interactable = on;
}

}  // namespace

// Home_Fun, Back_Fun and Restart_Fun each name both an operation and a sequence: the operation
// calls startSequence with that same name. Social_Buttons starts the three page sequences by name
// too, so these strings must match the ones used there.
void Paused_Menu::describe(engine::TypeBuilder<Paused_Menu>& t) {
  t.op("Paused_Fun", &Paused_Menu::Paused_Fun)
      .op("Resume_Fun", &Paused_Menu::Resume_Fun)
      .op("Home_Fun", &Paused_Menu::Home_Fun)
      .op("Back_Fun", &Paused_Menu::Back_Fun)
      .op("Restart_Fun", &Paused_Menu::Restart_Fun)
      .op("Settings_Fun", &Paused_Menu::Settings_Fun)
      .op("Social_Buttons", &Paused_Menu::Social_Buttons)
      .sequence("Home_Fun", &Paused_Menu::HomeSequence)
      .sequence("Back_Fun", &Paused_Menu::BackSequence)
      .sequence("Restart_Fun", &Paused_Menu::RestartSequence)
      .sequence("Facebook_Page", &Paused_Menu::Facebook_Page)
      .sequence("G_Plus_Page", &Paused_Menu::G_Plus_Page)
      .sequence("More_Page", &Paused_Menu::More_Page);
}

void Paused_Menu::observe(engine::FieldVisitor& v) { v("paused", paused_); }

void Paused_Menu::update() {
  if (input().focusLost() && !paused_) Paused_Fun();
}

void Paused_Menu::Paused_Fun() {
  if (paused_) return;
  paused_ = true;
  log("Paused Fun Activate");
  scalePanel(1, engine::Ease::OutBack);
  switchButtons(true);
  showShade(true);
  engine().clock().setTimeScale(0);
}

void Paused_Menu::Resume_Fun() {
  if (!paused_) return;
  // Cleared before the settings panel closes: Close runs the callback left by Settings_Fun, which
  // checks this flag and must not bring the pause panel and shade back.
  paused_ = false;
  log("Resume Fun Activate");
  if (auto* settings = engine().findComponent<SettingsPanel>()) settings->Close();
  scalePanel(0, engine::Ease::InBack);
  switchButtons(false);
  showShade(false);
  engine().clock().setTimeScale(1);
}

void Paused_Menu::Settings_Fun() {
  auto* settings = engine().findComponent<SettingsPanel>();
  // Ignored while the game runs, and while the settings are already open, since open would drop a
  // second callback.
  if (!paused_ || !settings || settings->isOpen()) return;
  // The settings panel is drawn on the UI canvas, under the pause panel.
  engine::Object* panel = lookUp(*this, "P_Bg");
  if (panel) panel->setActive(false);
  showShade(false);
  // The callback runs later, when the settings panel closes, so it keeps Refs and checks them for
  // null instead of holding plain pointers.
  engine::Ref<engine::Object> back = panel;
  engine::Ref<Paused_Menu> self = this;
  settings->open([self, back] {
    Paused_Menu* menu = self.get();
    if (!menu || !menu->paused_) return;
    if (engine::Object* p = back.get()) p->setActive(true);
    menu->showShade(true);
  });
}

void Paused_Menu::scalePanel(float to, engine::Ease ease) {
  engine::Object* panel = lookUp(*this, "P_Bg");
  if (!panel) return;
  // Settings_Fun may have hidden the panel, and a resume from there still has to scale it down.
  panel->setActive(true);
  auto& tweens = *engine().system<engine::Tweens>();
  // Opened and closed within the delay: the last press wins.
  tweens.cancel(*panel);
  // Real time, because a pause sets the time scale to 0. With both constants at 0.5 the panel
  // starts moving half a second after the press and settles at one second.
  tweens.scale(*panel, {to, to, to}, kScaleSeconds).delay(kScaleDelay).ease(ease).realTime();
}

void Paused_Menu::switchButtons(bool paused) {
  // The two are switched opposite ways: a pause disables the pause button and enables resume.
  if (engine::Object* pause = lookUp(*this, "Paused_Menu")) enable(*pause, !paused);
  if (SpriteButton* resume = buttonOf(*this, "P_Resume_X")) resume->setEnabled(paused);
}

void Paused_Menu::showShade(bool shown) {
  if (engine::Object* shade = find("P_Shade")) shade->setActive(shown);
}

engine::Sequence Paused_Menu::HomeSequence() {
  log("Go to the Home Screen (MainMenu)");
  co_await engine::waitRealtime(kSceneWait);
  loadScene("MainMenu");
}

engine::Sequence Paused_Menu::BackSequence() {
  log("Go to the Previous Page ");
  co_await engine::waitRealtime(kSceneWait);
  loadScene(sceneIndex() - 1);
}

engine::Sequence Paused_Menu::RestartSequence() {
  log("Reload the Current Scene ");
  co_await engine::waitRealtime(kSceneWait);
  loadScene(sceneIndex());
}

void Paused_Menu::Social_Buttons(int button) {
  switch (button) {
    case 1:
      log("Go To The Facebook Page");
      startSequence("Facebook_Page");
      break;
    case 2:
      log("Go To The G+ Page");
      startSequence("G_Plus_Page");
      break;
    case 3:
      log("Go To The More Games Link");
      startSequence("More_Page");
      break;
    default:
      break;
  }
}

engine::Sequence Paused_Menu::Facebook_Page() {
  co_await engine::waitRealtime(kPageWait);
  openPage(engine(), kSocialPage1);
}

engine::Sequence Paused_Menu::G_Plus_Page() {
  co_await engine::waitRealtime(kPageWait);
  openPage(engine(), kSocialPage2);
}

engine::Sequence Paused_Menu::More_Page() {
  co_await engine::waitRealtime(kPageWait);
  openPage(engine(), kPauseMoreGames);
}

}  // namespace game
