// Shared pieces of the cooking tests: the shared state put back to a fresh
// process's, the game's own scenes, and short ways to read the trace.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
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
class Played : public ::testing::Test {
 protected:
  void open(const std::string& scene);
  nlohmann::json send(const nlohmann::json& command);
  nlohmann::json object(const std::string& name);  // the driver's object reply
  nlohmann::json component(const std::string& object, const std::string& type);
  engine::Vec3 position(const std::string& name);  // world
  engine::Vec2 screen(const std::string& name);    // reference screen pixels
  void run(double seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }
  void step(int frames = 1) { send({{"cmd", "step"}, {"frames", frames}}); }
  void tapScreen(engine::Vec2 at);
  void click(const std::string& name) { send({{"cmd", "click"}, {"name", name}}); }
  void key(const char* action) { send({{"cmd", "key"}, {"key", "back"}, {"action", action}}); }
  nlohmann::json state() { return send({{"cmd", "state"}}); }
  void setState(const std::string& field, const nlohmann::json& value);
  double now() const { return engine_->clock().time(); }
  // Trace events of a kind whose field holds the value, and the time of the first.
  std::vector<engine::TraceEvent> events(const std::string& kind, const std::string& key = "",
                                         const nlohmann::json& value = nullptr) const;
  double timeOf(const std::string& kind, const std::string& key, const nlohmann::json& value) const;

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
};

}  // namespace cooking_test
