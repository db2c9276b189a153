// Registers the cooking behaviours and driver commands.
#pragma once

#include "platform/core/module.h"

namespace game {

void registerCooking(engine::Engine& engine);
void registerCookingCommands(engine::Driver& driver);

}  // namespace game
