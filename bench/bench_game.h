// The game as the benchmarks run it: an engine over the game's own scenes
// folder with every module and the game installed, its project read.
#pragma once

#include <memory>

#include "platform/core/engine.h"

namespace bench {

// The settings' scenes folder is the game's own, whatever it was.
std::unique_ptr<engine::Engine> gameEngine(engine::EngineSettings settings = {});

}  // namespace bench
