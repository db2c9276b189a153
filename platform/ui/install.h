// Installs the ui module: its component types, systems and driver commands.
#pragma once

#include "platform/core/module.h"

namespace engine {

void installUi(Engine& engine);
void installUiCommands(Driver& driver);

}  // namespace engine
