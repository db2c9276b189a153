// Registers the presentation behaviours and driver commands.
#pragma once

#include "platform/core/module.h"

namespace game {

void registerPresentation(engine::Engine& engine);
void registerPresentationCommands(engine::Driver& driver);

}  // namespace game
