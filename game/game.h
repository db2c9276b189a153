// The game's behaviours and driver commands, installed into an engine.
#pragma once

#include "platform/core/module.h"

namespace game {

void registerGame(engine::Engine& engine);
void registerGameCommands(engine::Driver& driver);

}  // namespace game
