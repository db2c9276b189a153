// The loading screens: "Loading_br" routes to the scene named in
// GameManager1::Scene_name with its waits and adverts; the start-up screen
// leads from the start of the process to "MainMenu".
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class loading_br : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<loading_br>& t);

  void start() override;
  void update() override;

  engine::Sequence Loading();
  engine::Sequence Scene_load();

 private:
  // The back key is ignored while the screen loads; only a name that no
  // route knows leaves the player here, and then back is the way out.
  bool routedNowhere_ = false;
};

class loading_br1 : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<loading_br1>& t);

  void start() override;

  engine::Sequence Loading();
  void Scene_load();  // run when the bar has filled
  // No back key here: nothing lies below the first scene of the build.
};

// Keeps its object (the background music "bg") through scene loads.
class BgSoundScript : public engine::Behaviour {
 public:
  void awake() override;
  void start() override;

 private:
  bool kept_ = false;
};

}  // namespace game
