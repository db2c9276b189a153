// Installs the sprites module: its component types, systems and driver commands.
#pragma once

#include "platform/core/module.h"

namespace engine {

void installSprites(Engine& engine);
void installSpritesCommands(Driver& driver);

}  // namespace engine
