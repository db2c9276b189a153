#include "cooking/final_scene.h"

#include "navigation/game_manager1.h"
#include "navigation/rate_us_dailouge.h"
#include "platform/core/engine.h"

namespace game {

namespace {

constexpr float kMaskReach = 2;  // world units from the scene's origin, strict

// The rating gate shuts at every request of the call-out, also when the
// call-out then stays hidden; what takes the bite away is only a call-out
// on screen, where the press was meant for it.
bool callOutOnScreen(const engine::Engine& e) {
  if (GameManager1::Instance().b_isRateCall) return false;  // closed since the last request
  const RateUSDailouge* dialog = e.findComponent<RateUSDailouge>();
  return dialog && dialog->CallOut && dialog->CallOut->activeInHierarchy();
}

}  // namespace

void FinalScene::AddMask(float x, float y) {
  if (callOutOnScreen(engine_)) return;
  engine_.log().info("Rect Start");
  if (-kMaskReach < x && x < kMaskReach && -kMaskReach < y && y < kMaskReach) {
    if (const engine::Object* original = engine_.find("DepthMask")) {
      if (engine::Object* mask = engine_.copy(*original)) {
        mask->setPosition({x, y, 0});
        mask->setRotation(engine::Quat{});
      }
    } else {
      engine_.log().warning("FinalScene: no object \"DepthMask\" in the scene");
    }
    engine_.log().info("In To The Rect Start");
  }
  engine_.log().info("Rect End");
}

}  // namespace game
