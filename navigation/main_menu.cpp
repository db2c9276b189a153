#include "navigation/main_menu.h"

#include "navigation/game_manager1.h"
#include "navigation/outside.h"
#include "navigation/scene_change.h"
#include "navigation/settings_keys.h"
#include "platform/core/engine.h"

namespace game {

void MainMenu::describe(engine::TypeBuilder<MainMenu>& t) {
  t.op("Play", &MainMenu::Play)
      .sequence("Play", &MainMenu::PlaySequence)
      .op("moregames", &MainMenu::moregames)
      .op("privicy", &MainMenu::privicy)
      .op("accept", &MainMenu::accept);
}

void MainMenu::start() {
  // The notice asks until the player has accepted it once; the policy page
  // itself stays one tap away on the menu.
  if (obj && prefs().get("accept") != 1) obj->setActive(true);
}

void MainMenu::Play() { startSequence("Play"); }

engine::Sequence MainMenu::PlaySequence() {
  GameManager1::Instance().Scene_name = "Selection_br";
  co_await engine::wait(0.8);
  goViaLoading(engine(), "Selection_br");  // the target is stored at the press, and again here
}

void MainMenu::moregames() { openPage(engine(), kPublisherListing); }

void MainMenu::privicy() { openPage(engine(), kPrivacyPolicy); }

void MainMenu::accept() { prefs().set("accept", 1); }

void AcceptPanel::accept() {
  if (panel) panel->setActive(false);
}

}  // namespace game
