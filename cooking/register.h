// Registers the cooking behaviours.
#pragma once

#include "platform/core/module.h"

namespace game {

void registerCooking(engine::Engine& engine);

}  // namespace game
