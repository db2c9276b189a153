/*
 * Opens and closes the panel by scaling "P_Bg" while swapping which of two buttons is enabled. The
 * other operations start sequences that wait a moment and then load a scene or open a page. Those
 * sequences neither close the panel nor stop each other.
 */
#include "navigation/paused_menu.h"

#include "navigation/lookup.h"
#include "navigation/outside.h"
#include "navigation/settings_keys.h"
#include "navigation/sprite_button.h"
#include "platform/core/engine.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

// Delay and scaling add up: the panel reaches its final size one second after the press, while the
// buttons switch at once.
constexpr float kScaleSeconds = 0.5f, kScaleDelay = 0.5f;
constexpr double kSceneWait = 1, kPageWait = 0.5;

}  // namespace

// Home_Fun, Back_Fun and Restart_Fun are each registered twice, as an operation and as a sequence.
// The operation starts the sequence by that text, so the names here must match those passed to
// startSequence.
void Paused_Menu::describe(engine::TypeBuilder<Paused_Menu>& t) {
  t.op("Paused_Fun", &Paused_Menu::Paused_Fun)
      .op("Resume_Fun", &Paused_Menu::Resume_Fun)
      .op("Home_Fun", &Paused_Menu::Home_Fun)
      .op("Back_Fun", &Paused_Menu::Back_Fun)
      .op("Restart_Fun", &Paused_Menu::Restart_Fun)
      .op("Social_Buttons", &Paused_Menu::Social_Buttons)
      .sequence("Home_Fun", &Paused_Menu::HomeSequence)
      .sequence("Back_Fun", &Paused_Menu::BackSequence)
      .sequence("Restart_Fun", &Paused_Menu::RestartSequence)
      .sequence("Facebook_Page", &Paused_Menu::Facebook_Page)
      .sequence("G_Plus_Page", &Paused_Menu::G_Plus_Page)
      .sequence("More_Page", &Paused_Menu::More_Page);
}

void Paused_Menu::Paused_Fun() {
  log("Paused Fun Activate");
  // OutBack overshoots full size before settling; InBack in Resume_Fun swells slightly before
  // shrinking to 0.
  scalePanel(1, engine::Ease::OutBack);
  switchButtons(true);
}

void Paused_Menu::Resume_Fun() {
  log("Resume Fun Activate");
  scalePanel(0, engine::Ease::InBack);
  switchButtons(false);
}

void Paused_Menu::scalePanel(float to, engine::Ease ease) {
  engine::Object* panel = lookUp(*this, "P_Bg");
  if (!panel) return;
  auto& tweens = *engine().system<engine::Tweens>();
  // Opened and closed within the delay: the last press wins.
  tweens.cancel(*panel);
  tweens.scale(*panel, {to, to, to}, kScaleSeconds).delay(kScaleDelay).ease(ease);
}

// Keeps the two buttons opposite: paused true disables "Paused_Menu" and enables "P_Resume_X". If
// one is missing, the other is still switched.
void Paused_Menu::switchButtons(bool paused) {
  if (SpriteButton* pause = buttonOf(*this, "Paused_Menu")) pause->setEnabled(!paused);
  if (SpriteButton* resume = buttonOf(*this, "P_Resume_X")) resume->setEnabled(paused);
}

engine::Sequence Paused_Menu::HomeSequence() {
  log("Go to the Home Screen (MainMenu)");
  co_await engine::wait(kSceneWait);
  // Goes straight to the menu, without the loading scene, and leaves Scene_name as it was.
  loadScene("MainMenu");
}

engine::Sequence Paused_Menu::BackSequence() {
  log("Go to the Previous Page ");
  co_await engine::wait(kSceneWait);
  // The index is read after the wait: from scene 4 this loads 3. Unlike the back-key rule it runs
  // no clean-up, so objects kept across loads stay.
  loadScene(sceneIndex() - 1);
}

engine::Sequence Paused_Menu::RestartSequence() {
  log("Reload the Current Scene ");
  co_await engine::wait(kSceneWait);
  loadScene(sceneIndex());
}

// Takes 1, 2 or 3 from the control that invokes it; other numbers do nothing and log nothing.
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

// The log line was written at the press; the page follows half a second later.
engine::Sequence Paused_Menu::Facebook_Page() {
  co_await engine::wait(kPageWait);
  openPage(engine(), kSocialPage1);
}

engine::Sequence Paused_Menu::G_Plus_Page() {
  co_await engine::wait(kPageWait);
  openPage(engine(), kSocialPage2);
}

engine::Sequence Paused_Menu::More_Page() {
  co_await engine::wait(kPageWait);
  openPage(engine(), kPauseMoreGames);
}

}  // namespace game
