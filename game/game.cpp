#include "game/game.h"

#include "game/test_probes.h"
#include "navigation/register.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace game {

void registerGame(engine::Engine& engine) {
  registerTestProbes(engine);
  registerNavigation(engine);
}

void registerGameCommands(engine::Driver& driver) { registerNavigationCommands(driver); }

}  // namespace game
