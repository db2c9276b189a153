// The pause panel a scene can carry: the pause button springs it open, and
// it offers resume, home, back, restart, settings and three outside pages.
// While it is open the game is paused (a time scale of 0): the scene behind
// stands still and a shade over it takes every press. The panel itself, its
// buttons and its waits run on real time. Losing the window's focus (a phone
// call, another app, a hidden page) opens it too.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/tween/easing.h"

namespace game {

class Paused_Menu : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<Paused_Menu>& t);

  // Pausing while paused, or resuming while running, does nothing.
  void Paused_Fun();
  void Resume_Fun();
  void Home_Fun() { startSequence("Home_Fun"); }
  void Back_Fun() { startSequence("Back_Fun"); }
  void Restart_Fun() { startSequence("Restart_Fun"); }
  void Settings_Fun();
  void Social_Buttons(int button);

  engine::Sequence HomeSequence();
  engine::Sequence BackSequence();
  engine::Sequence RestartSequence();
  engine::Sequence Facebook_Page();
  engine::Sequence G_Plus_Page();
  engine::Sequence More_Page();

  bool paused() const { return paused_; }

  void update() override;
  void observe(engine::FieldVisitor& v) override;

 private:
  void scalePanel(float to, engine::Ease ease);
  void switchButtons(bool paused);
  void showShade(bool shown);

  bool paused_ = false;
};

}  // namespace game
