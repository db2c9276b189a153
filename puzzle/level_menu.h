// The level menu: buttons named by their place in the container, each
// showing its lock state and the stars won, read from the preference store;
// and the level caption of a level's HUD.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace engine {
class Text;
}

namespace game {

// On the container: names its children 1, 2, ... every frame.
class LevelCounter : public engine::Behaviour {
 public:
  void update() override;
};

// On each level button: child 0 the caption, child 1 the row of star images.
class LockedLevels : public engine::Behaviour {
 public:
  static constexpr int kMenuKeys = 100;  // the menu stores "0" to "100" as unlocked
  static constexpr int kCaptionSize = 75;

  static void describe(engine::TypeBuilder<LockedLevels>& t) {
    t.op("UnLockLevels", &LockedLevels::UnLockLevels).op("LevelMenu", &LockedLevels::LevelMenu);
  }
  void awake() override;
  void update() override;
  void UnLockLevels();
  void LevelMenu();

 private:
  engine::Text* caption() const;
  engine::Object* starRow() const;
  void showStars(int shown);
};

// On the level caption: "L e v e l  " and the scene's name.
class LevelTextSet : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
