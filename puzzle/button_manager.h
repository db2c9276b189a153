// The operations of the puzzle's HUD and panel buttons; every load is
// direct. Each button carries its own ButtonManager, so Close hides the
// panel the button sits in.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class ButtonManager : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<ButtonManager>& t) {
    t.op("Reload", &ButtonManager::Reload)
        .op("Home", &ButtonManager::Home)
        .op("Play", &ButtonManager::Play)
        .op("Hint", &ButtonManager::Hint)
        .op("NextLevel", &ButtonManager::NextLevel)
        .op("Close", &ButtonManager::Close)
        .op("Ad", &ButtonManager::Ad);
  }
  void Reload();
  void Home();
  void Play();
  void Hint() {}
  void NextLevel();  // after the last level: back to the menu
  void Close();
  void Ad() {}
};

// The back key in the puzzle's scenes: once per press, the operation of
// the button on the same object (Play in a level, Home in the menu).
class PuzzleBackKey : public engine::Behaviour {
 public:
  std::string operation = "Play";

  void fields(engine::FieldVisitor& v) override { v("operation", operation); }
  void update() override;
};

}  // namespace game
