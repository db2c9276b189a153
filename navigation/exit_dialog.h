// The main menu's exit dialog: the back key slides it in and switches the
// menu's buttons off; yes (rate the game), no (quit) and close answer it.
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
