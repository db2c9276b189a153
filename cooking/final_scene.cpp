/*
 * Copies "DepthMask" to a given world point at z 0 with a default rotation, logging as it goes.
 */
#include "cooking/final_scene.h"

#include "navigation/game_manager1.h"
#include "platform/core/engine.h"

namespace game {

namespace {

constexpr float kMaskReach = 2;  // world units from the scene's origin, strict

}  // namespace

void FinalScene::AddMask(float x, float y) {
  if (!GameManager1::Instance().b_isRateCall) return;
  engine_.log().info("Rect Start");
  // Both axes must pass: (1.9, 0) gets a mask, (2, 0) does not. A refused point still reaches the
  // "Rect End" log line.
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
