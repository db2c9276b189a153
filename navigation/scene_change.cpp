/*
 * Picks the next cooking scene and carries out scene changes through the loading screen, with the
 * clean-up of objects carried along.
 */
#include "navigation/scene_change.h"

#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "platform/core/engine.h"

#include <iterator>

namespace game {

std::string nextStation(std::string_view station) {
  const std::size_t count = std::size(kCookingOrder);
  // Stops one short of the end so that i + 1 stays in range: "Mixing" gives "Boiling", while
  // "Eating" falls through to "MainMenu".
  for (std::size_t i = 0; i + 1 < count; ++i)
    if (station == kCookingOrder[i]) return kCookingOrder[i + 1];
  return "MainMenu";
}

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
