// The bite-mask placer: a copy of the scene's "DepthMask" where the dish was
// bitten, so the plate shows through. It places nothing until the player
// has closed the rating call-out (GameManager1::b_isRateCall), and only
// near the middle of the dish. A plain object owned by each eater.
#pragma once

namespace engine {
class Engine;
}

namespace game {

class FinalScene {
 public:
  explicit FinalScene(engine::Engine& engine) : engine_(engine) {}

  void AddMask(float x, float y);  // a world point

 private:
  engine::Engine& engine_;
};

}  // namespace game
