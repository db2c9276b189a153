// The bite-mask placer: a copy of the scene's "DepthMask" where the dish was
// bitten, so the plate shows through. It places nothing while the rating
// call-out is on screen, and only near the middle of the dish. A plain
// object owned by each eater.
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
