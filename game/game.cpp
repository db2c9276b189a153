/*
 * Passes one engine through the registration of the test probes and the four game features, and
 * one driver through the two that add commands; it keeps no state itself.
 */
#include "game/game.h"

#include "cooking/register.h"
#include "game/test_probes.h"
#include "navigation/register.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "presentation/register.h"
#include "puzzle/register.h"

namespace game {

void registerGame(engine::Engine& engine) {
  registerTestProbes(engine);
  registerNavigation(engine);
  registerCooking(engine);
  registerPuzzle(engine);
  registerPresentation(engine);
}

void registerGameCommands(engine::Driver& driver) {
  registerNavigationCommands(driver);
  registerPresentationCommands(driver);
}

}  // namespace game
