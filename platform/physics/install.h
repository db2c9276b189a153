// Installs the physics module: its component types, systems and driver commands.
#pragma once

#include "platform/core/module.h"

namespace engine {

void installPhysics(Engine& engine);
void installPhysicsCommands(Driver& driver);

}  // namespace engine
