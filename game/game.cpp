#include "game/game.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace game {

void registerGame(engine::Engine&) {}

void registerGameCommands(engine::Driver&) {}

}  // namespace game
