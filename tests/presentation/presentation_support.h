// Shared pieces of the presentation tests: a fixture scene folder with a few
// frame pictures, the engine over it driven through the in-process driver,
// and short ways to read what the driver reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "tests/support/scene_folder.h"

namespace presentation_test {

using nlohmann::json;

class Fixture : public ::testing::Test {
 protected:
  Fixture();

  // Opens a scene of these objects (the test fails when it does not load),
  // with the store in prefsPath_ when it is set.
  void open(const std::vector<json>& objects, const json& camera = json::object());
  // One driver command; the test fails on a refusal unless refused is expected.
  json send(const json& command, bool refused = false);
  void step(int frames = 1) { send({{"cmd", "step"}, {"frames", frames}}); }
  // The component of a type on an object, as the driver's object reply has it.
  json component(const std::string& object, const std::string& type);
  std::string sprite(const std::string& object);  // its SpriteRenderer's sprite, "" for none
  std::vector<std::string> warnings() const;

  testing_support::SceneFolder folder_;
  std::string prefsPath_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
};

}  // namespace presentation_test
