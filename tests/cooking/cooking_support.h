// Shared pieces of the cooking tests: the shared state put back to a fresh
// process's, the game's own scenes, and short ways to read the trace.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/driven_scene.h"
#include "tests/support/game_engine.h"
#include "tests/support/scene_folder.h"

namespace cooking_test {

using testing_support::openGame;
inline void resetState() { testing_support::resetGameState(); }

bool near(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f);
int logCount(const engine::Engine& e, const std::string& text);
std::vector<std::string> warnings(const engine::Engine& e, const std::string& containing);
// A valid WAV file of silence, for sound fields of test scenes.
std::string silentWav(double seconds);

// A game scene played through the driver, as a player would: taps, drags,
// fingers and keys, and reading what shows.
class Played : public testing_support::DrivenSceneTest {
 protected:
  void open(const std::string& scene);
  nlohmann::json object(const std::string& name) { return describe(name); }  // the driver's object reply
  engine::Vec3 position(const std::string& name);  // world
  engine::Vec2 screen(const std::string& name);    // reference screen pixels
  void tapScreen(engine::Vec2 at);
  nlohmann::json state() { return send({{"cmd", "state"}}); }
  void setState(const std::string& field, const nlohmann::json& value);
};

}  // namespace cooking_test
