// The main menu's exit dialog: a press of the back key slides it in and
// switches the menu's buttons off. It asks the player to rate the game
// before going: RATE (YesBtn: the store page, then close), EXIT (NoBtn:
// quit) and the cross (XBtn: stay).
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class ExitDialog : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<ExitDialog>& t);
  void update() override;

  void YesBtn();
  void NoBtn();
  void XBtn();

 private:
  void slideTo(float x);
  void enableMenuButtons(bool on);
};

}  // namespace game
