#include "puzzle/register.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace game {

void registerPuzzle(engine::Engine& engine) { (void)engine; }

void registerPuzzleCommands(engine::Driver& driver) { (void)driver; }

}  // namespace game
