// Installs the services module: its component types, systems and driver commands.
#pragma once

#include "platform/core/module.h"

namespace engine {

// rewardedOutcome: how headless runs answer rewarded adverts ("granted", ...).
void installServices(Engine& engine, const char* rewardedOutcome);
void installServicesCommands(Driver& driver);

}  // namespace engine
