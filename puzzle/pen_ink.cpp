/*
 * Turns pointer travel into lost ink, then brings the percentage text and the HUD stars into line
 * with what the slider holds afterwards.
 */
#include "puzzle/pen_ink.h"

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace game {

PenInk::PenInk(engine::Slider* pen, engine::Text* percentText,
               std::array<engine::Image*, stars::kMost> hudStars)
    : pen_(pen), percentText_(percentText), hudStars_(hudStars) {}

float PenInk::left() const { return pen_ ? pen_->value() : 0; }

int PenInk::percentLeft() const { return static_cast<int>(std::floor(left() * 100)); }

void PenInk::spend(float travelled) {
  if (!pen_) return;
  pen_->setValue(pen_->value() - travelled / kTravelPerPen);
  int percent = percentLeft();
  if (percentText_) percentText_->text = std::to_string(percent) + " %";
  for (int star = stars::kMost; star > 0; --star) {
    engine::Image* image = hudStars_[static_cast<std::size_t>(star - 1)];
    // Stars are only switched off here, never back on. At 49 percent stars 3 and 2 go out, while
    // star 1 stays until 24.
    if (image && !stars::hudShows(star, percent)) image->object().setActive(false);
  }
}

}  // namespace game
