#include "navigation/scene_change.h"

#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "platform/core/engine.h"

namespace game {

void goViaLoading(engine::Engine& engine, std::string scene) {
  engine.loadScene("Loading_br");
  GameManager1::Instance().Scene_name = std::move(scene);
}

void leaveForHome(engine::Engine& engine) {
  goViaLoading(engine, "Home");
  destroyNamed(engine, {"bg"});
}

void destroyServed(engine::Engine& engine) {
  destroyNamed(engine, {kServedObjects[0], kServedObjects[1], kServedObjects[2]});
}

}  // namespace game
