// Shared pieces of the navigation tests: an engine over the game's own
// scenes folder, the shared state put back to a fresh process's, and
// short ways to read the trace.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/game_manager1.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "tests/support/game_engine.h"
#include "tests/support/scene_folder.h"

namespace nav_test {

using testing_support::openGame;
inline void resetState() { testing_support::resetGameState(); }

// Game time of the first event of a kind whose fields hold the given value.
double timeOf(const engine::Engine& e, const std::string& kind, const std::string& key,
              const nlohmann::json& value);
std::vector<engine::TraceEvent> eventsWith(const engine::Engine& e, const std::string& kind,
                                           const std::string& key, const nlohmann::json& value);
// Steps until the active scene is the named one or the time runs out; true when it is.
bool runUntilScene(engine::Engine& e, const std::string& scene, double timeout);
// The start time of the active scene as the trace has it.
double sceneStartTime(const engine::Engine& e);

// A real scene driven by the driver's commands, each expected to succeed.
class DrivenScene : public ::testing::Test {
 protected:
  // Takes the engine with its scene open, and runs 0.2 s into it.
  void drive(std::unique_ptr<engine::Engine> engine);
  nlohmann::json send(const nlohmann::json& command);
  void run(double seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
};

}  // namespace nav_test
