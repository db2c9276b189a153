/*
 * Turns button operations and the back key into scene loads, or into hiding a panel.
 */
#include "puzzle/button_manager.h"

#include "navigation/outside.h"
#include "platform/core/engine.h"

namespace game {

void ButtonManager::Reload() { loadScene(engine().sceneName()); }

void ButtonManager::Home() { loadScene("MainMenu"); }

void ButtonManager::Play() { loadScene("LevelMenu"); }

void ButtonManager::NextLevel() {
  showInterstitial(engine(), "default");
  // With five scenes, index 4 gives 5, which is past the end, so the level menu loads.
  int next = sceneIndex() + 1;
  if (next < static_cast<int>(engine().buildOrder().size()))
    loadScene(next);
  else
    loadScene("LevelMenu");
}

void ButtonManager::Close() {
  // Hides the parent and with it this button; without a parent nothing happens.
  if (engine::Object* parent = object().parent()) parent->setActive(false);
}

void PuzzleBackKey::update() {
  if (input().keyDown(engine::Key::Back)) object().invoke(operation);
}

}  // namespace game
