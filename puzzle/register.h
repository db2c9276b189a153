// Registers the puzzle behaviours and driver commands.
#pragma once

#include "platform/core/module.h"

namespace game {

void registerPuzzle(engine::Engine& engine);
void registerPuzzleCommands(engine::Driver& driver);

}  // namespace game
