// Installs every engine module into an engine: the component types that
// scene files may name and the systems that run in the frame.
#pragma once

#include "platform/core/module.h"

namespace engine {

struct PlatformOptions {
  // Headless runs answer rewarded adverts this way: "granted", "declined", "unavailable".
  const char* rewardedOutcome = "granted";
};

void installPlatform(Engine& engine, const PlatformOptions& options = {});
// Driver commands of the engine modules (ui, selected, ...).
void installPlatformCommands(Driver& driver);

}  // namespace engine
