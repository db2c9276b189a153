// A real scene played through the driver's in-process API at the engine's
// fixed frame time, as a player would: clicks, taps, pointer and finger
// presses and keys, each expected to succeed, and short ways to read what
// the objects and the trace show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"
#include "platform/driver/driver.h"

namespace testing_support {

// The command sets the driver gets beside its own (step, run, click, tap,
// pointer, touch, key, object, call, until, ...).
struct Commands {
  bool platform = true;  // the modules' (ui, pick, sounds, ...); with them a click aims at a sprite's centre
  bool game = false;     // the game's (state, setstate, ...)
};

class DrivenScene {
 public:
  // Takes the engine with its scene open (ending the one before); runs no frame.
  void drive(std::unique_ptr<engine::Engine> engine, Commands commands = {});
  void end();

  // One command: the test fails when it is refused (when it is not, with `refused`).
  nlohmann::json send(const nlohmann::json& command, bool refused = false);
  nlohmann::json sendRaw(const nlohmann::json& command) { return driver_->handle(command.dump()); }
  void step(int frames = 1) { send({{"cmd", "step"}, {"frames", frames}}); }
  void run(double seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }
  void click(const std::string& name) { send({{"cmd", "click"}, {"name", name}}); }
  void tap(float x, float y) { send({{"cmd", "tap"}, {"x", x}, {"y", y}}); }
  void pointer(const char* action, float x, float y) {
    send({{"cmd", "pointer"}, {"action", action}, {"x", x}, {"y", y}});
  }
  void touch(const char* phase, float x, float y, int id = 1) {
    send({{"cmd", "touch"}, {"id", id}, {"phase", phase}, {"x", x}, {"y", y}});
  }
  void key(const char* action) { send({{"cmd", "key"}, {"key", "back"}, {"action", action}}); }
  double now() const { return engine_->clock().time(); }

  // The scene's object; the test stops there, naming it, when there is none.
  engine::Object& object(const std::string& name) const;
  // What the driver reports of an object (the test fails when there is none),
  // and of its first component of a type (a behaviour by its class name).
  nlohmann::json describe(const std::string& name);
  nlohmann::json component(const std::string& object, const std::string& type);

  // Trace events of a kind; with a key, those whose field holds the value.
  std::vector<engine::TraceEvent> events(const std::string& kind, const std::string& key = "",
                                         const nlohmann::json& value = nullptr) const;
  double timeOf(const std::string& kind, const std::string& key, const nlohmann::json& value) const;  // -1: none
  int count(const std::string& kind, const std::string& key, const nlohmann::json& value) const {
    return static_cast<int>(events(kind, key, value).size());
  }
  int logCount(const std::string& text) const { return count("log", "text", text); }
  std::vector<std::string> warnings() const;  // their texts, in order

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
};

// The same as a test fixture. The engine ends at tear-down, before the
// fixture's own members (a scene folder the store writes into, say).
class DrivenSceneTest : public ::testing::Test, public DrivenScene {
 protected:
  void TearDown() override { end(); }
};

}  // namespace testing_support
