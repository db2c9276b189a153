// The game as tests play it: an engine over the game's own scenes folder with
// every module and the game installed, at 1/60 s a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"

namespace testing_support {

// GameManager1 lives for the process; each test starts from its first values.
void resetGameState();

// The shared state reset and the project read (the test fails if it does not),
// its random numbers drawn from the seed.
std::unique_ptr<engine::Engine> gameEngine(unsigned seed = 0);

// The same, opened on a scene (the test fails when the scene does not load).
std::unique_ptr<engine::Engine> openGame(const std::string& scene, unsigned seed = 0);

}  // namespace testing_support
