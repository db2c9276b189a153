// The pen's ink on a level's HUD: the slider that holds it (a fraction, full
// at 1), the percentage written beside it and the HUD stars that go out as it
// drains. Pointer travel spends it. A view over the level's own widgets, any
// of which may be missing.
#pragma once

#include <array>

#include "puzzle/stars.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class PenInk {
 public:
  static constexpr float kTravelPerPen = 25;  // world units of pointer travel a full pen pays for
  static constexpr float kNearlyDry = 0.01f;  // at or below this the pencil is put away

  PenInk(engine::Slider* pen, engine::Text* percentText, std::array<engine::Image*, stars::kMost> hudStars);

  float left() const;  // none without a slider
  int percentLeft() const;
  bool nearlyDry() const { return left() <= kNearlyDry; }

  // Spends the ink for `travelled` world units (the slider stops at empty),
  // writes the new percentage and puts out the HUD stars it no longer keeps.
  void spend(float travelled);

 private:
  engine::Slider* pen_;
  engine::Text* percentText_;
  std::array<engine::Image*, stars::kMost> hudStars_;
};

}  // namespace game
