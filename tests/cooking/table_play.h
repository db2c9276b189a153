// Playing the serving station and the eating scene through the driver's
// in-process API at 1/60 s a frame: clicks, taps, drags and held presses
// where the objects are, and short ways to read what a player would see.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"
#include "platform/driver/driver.h"

namespace table_test {

class TablePlay : public ::testing::Test {
 public:
  // Opens the game on a scene with the chosen variant (none: unset).
  void open(const std::string& scene, std::optional<std::string> pato = "Mumbai");
  // From the serving station, serves a plate, a sauce and a juice (the
  // first of each) and goes on to "Eating".
  void serveAndEat(int plate = 0, int sauce = 0, int juice = 0);

  nlohmann::json send(const nlohmann::json& command);
  void run(double seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }
  void step(int frames = 1) { send({{"cmd", "step"}, {"frames", frames}}); }
  void click(const std::string& name) { send({{"cmd", "click"}, {"name", name}}); }
  void tap(float x, float y) { send({{"cmd", "tap"}, {"x", x}, {"y", y}}); }
  void pointer(const char* action, float x, float y) {
    send({{"cmd", "pointer"}, {"action", action}, {"x", x}, {"y", y}});
  }
  void touch(const char* phase, float x, float y) {
    send({{"cmd", "touch"}, {"id", 1}, {"phase", phase}, {"x", x}, {"y", y}});
  }
  void key(const char* action) { send({{"cmd", "key"}, {"key", "back"}, {"action", action}}); }
  // Invokes an operation as a control bound to it would.
  void invoke(const std::string& object, const std::string& op, std::optional<int> arg = std::nullopt);

  engine::Object& object(const std::string& name);
  std::string spriteOf(const std::string& name);
  std::vector<engine::TraceEvent> events(const std::string& kind, const std::string& key = {},
                                         const nlohmann::json& value = {}) const;
  double firstTime(const std::string& kind, const std::string& key, const nlohmann::json& value) const;
  int count(const std::string& kind, const std::string& key, const nlohmann::json& value) const {
    return static_cast<int>(events(kind, key, value).size());
  }
  double now() const { return engine_->clock().time(); }
  // The screen centre of a UI element, for presses on it.
  engine::Vec2 screenOf(const std::string& name);

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
};

}  // namespace table_test
