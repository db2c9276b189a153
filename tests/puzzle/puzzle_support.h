// Shared pieces of the puzzle tests: the game over its own scenes folder,
// opened on a scene with an empty store, driven through the in-process
// driver as the headless binary would be.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"
#include "platform/driver/driver.h"

namespace puzzle_test {

struct Game {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Driver> driver;

  // Sends one command; the test fails when it is refused.
  nlohmann::json send(const nlohmann::json& command);
  nlohmann::json sendRaw(const nlohmann::json& command) { return driver->handle(command.dump()); }
  void step(int frames = 1) { send({{"cmd", "step"}, {"frames", frames}}); }
  void run(double seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }
  // The observed fields of the first component of a type (a behaviour by its class name).
  nlohmann::json component(const std::string& object, const std::string& type);
  // A stroke through world points, one pointer move a frame, released at the last point.
  void stroke(const std::vector<engine::Vec2>& points);
  int logCount(const std::string& text) const;
};

Game openLevel(const std::string& scene, unsigned seed = 0);

// The level scenes of the build order: those after "LevelMenu".
std::vector<std::string> levelScenes();

}  // namespace puzzle_test
