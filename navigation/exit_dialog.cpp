#include "navigation/exit_dialog.h"

#include <cmath>

#include "navigation/back_key.h"
#include "navigation/lookup.h"
#include "navigation/outside.h"
#include "navigation/settings_keys.h"
#include "navigation/sprite_button.h"
#include "platform/core/engine.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

constexpr float kShownX = 0, kHiddenX = -10;
constexpr float kSlideSeconds = 0.5f;
constexpr const char* kMenuButtons[] = {"play", "privacy-policy", "more-games"};

}  // namespace

void ExitDialog::describe(engine::TypeBuilder<ExitDialog>& t) {
  t.op("YesBtn", &ExitDialog::YesBtn).op("NoBtn", &ExitDialog::NoBtn).op("XBtn", &ExitDialog::XBtn);
}

void ExitDialog::update() {
  // One press opens it; a press while it slides, or once it is open, changes
  // nothing (back is not a toggle: the cross and the buttons close it).
  if (!backPressed(engine())) return;
  engine::Object* dialog = lookUp(*this, "ExitDialog");
  if (!dialog || engine().system<engine::Tweens>()->isTweening(*dialog)) return;
  if (std::abs(dialog->position().x - kShownX) < 0.01f) return;
  slideTo(kShownX);
  enableMenuButtons(false);
}

void ExitDialog::YesBtn() {
  openAppStorePage(engine());
  XBtn();
}

void ExitDialog::NoBtn() { quitGame(engine()); }

void ExitDialog::XBtn() {
  slideTo(kHiddenX);
  enableMenuButtons(true);
}

// Needs the tween system in the engine once the dialog is found; a missing dialog only costs a
// warning.
void ExitDialog::slideTo(float x) {
  engine::Object* dialog = lookUp(*this, "ExitDialog");
  if (!dialog) return;
  auto& tweens = *engine().system<engine::Tweens>();
  // The newest move replaces one still running, so they never fight.
  tweens.cancel(*dialog);
  tweens.moveAxis(*dialog, 0, x, kSlideSeconds).ease(engine::Ease::OutBack);
}

void ExitDialog::enableMenuButtons(bool on) {
  for (const char* name : kMenuButtons)
    if (SpriteButton* b = buttonOf(*this, name)) b->setEnabled(on);
}

}  // namespace game
