// Registers the navigation behaviours and driver commands.
#pragma once

#include "platform/core/module.h"

namespace game {

void registerNavigation(engine::Engine& engine);
void registerNavigationCommands(engine::Driver& driver);

}  // namespace game
