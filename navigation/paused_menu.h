// The pause panel a scene can carry: the pause button springs it open, and
// it offers resume, home, back, restart and three outside pages. Pausing
// only shows the panel; game time runs on.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/tween/easing.h"

namespace game {

class Paused_Menu : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<Paused_Menu>& t);

  void Paused_Fun();
  void Resume_Fun();
  void Home_Fun() { startSequence("Home_Fun"); }
  void Back_Fun() { startSequence("Back_Fun"); }
  void Restart_Fun() { startSequence("Restart_Fun"); }
  void Social_Buttons(int button);

  engine::Sequence HomeSequence();
  engine::Sequence BackSequence();
  engine::Sequence RestartSequence();
  engine::Sequence Facebook_Page();
  engine::Sequence G_Plus_Page();
  engine::Sequence More_Page();

 private:
  void scalePanel(float to, engine::Ease ease);
  void switchButtons(bool paused);
};

}  // namespace game
