// Shared pieces of the navigation tests: an engine over the game's own
// scenes folder, the shared state put back to a fresh process's, and
// short ways to read the trace.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "navigation/game_manager1.h"
#include "platform/core/engine.h"
#include "tests/support/driven_scene.h"
#include "tests/support/game_engine.h"
#include "tests/support/scene_folder.h"

namespace nav_test {

using testing_support::eventsWith;
using testing_support::openGame;
using testing_support::timeOf;
inline void resetState() { testing_support::resetGameState(); }

// Steps until the active scene is the named one or the time runs out; true when it is.
bool runUntilScene(engine::Engine& e, const std::string& scene, double timeout);
// The start time of the active scene as the trace has it.
double sceneStartTime(const engine::Engine& e);

}  // namespace nav_test
