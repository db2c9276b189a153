/*
 * Builds engines over the game's own scenes folder. openGame relies on gameEngine, which resets
 * the shared game state, installs the platform and the game, and then reads the project.
 */
#include "tests/support/game_engine.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "navigation/game_manager1.h"
#include "platform/platform.h"

namespace testing_support {

void resetGameState() { game::GameManager1::Instance().reset(); }

std::unique_ptr<engine::Engine> gameEngine(unsigned seed) {
  resetGameState();
  engine::EngineSettings settings;
  settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  settings.seed = seed;
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  game::registerGame(*e);
  // An empty string means success; on an error the test is marked failed, yet the engine is still
  // returned.
  EXPECT_EQ(e->readProject(), "");
  return e;
}

std::unique_ptr<engine::Engine> openGame(const std::string& scene, unsigned seed) {
  auto e = gameEngine(seed);
  EXPECT_EQ(e->openScene(scene), "") << scene;
  return e;
}

}  // namespace testing_support
