// Shared pieces of the puzzle tests: the game over its own scenes folder,
// opened on a scene with an empty store, driven through the in-process
// driver as the headless binary would be.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/driven_scene.h"

namespace puzzle_test {

struct Game : testing_support::DrivenScene {
  // The puzzle tests' short names for what the driven scene owns.
  engine::Engine* engine = nullptr;
  engine::Driver* driver = nullptr;

  // A stroke through world points, one pointer move a frame, released at the last point.
  void stroke(const std::vector<engine::Vec2>& points);
};

Game openLevel(const std::string& scene, unsigned seed = 0);

// The level scenes of the build order: those after "LevelMenu". Finding
// none is a test failure.
std::vector<std::string> levelScenes();
std::vector<std::string> levelsIn(const std::vector<std::string>& buildOrder);

}  // namespace puzzle_test
