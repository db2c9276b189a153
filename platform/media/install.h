// Installs the media module: its component types, systems and driver commands.
#pragma once

#include "platform/core/module.h"

namespace engine {

void installMedia(Engine& engine);
void installMediaCommands(Driver& driver);

}  // namespace engine
