// Registers the puzzle behaviours.
#pragma once

#include "platform/core/module.h"

namespace game {

void registerPuzzle(engine::Engine& engine);

}  // namespace game
