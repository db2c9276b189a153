// Shared pieces of the presentation tests: a fixture scene folder with a few
// frame pictures, the engine over it driven through the in-process driver,
// and short ways to read what the driver reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/driven_scene.h"
#include "tests/support/scene_folder.h"

namespace presentation_test {

using nlohmann::json;

class Fixture : public testing_support::DrivenSceneTest {
 protected:
  Fixture();

  // Opens a scene of these objects (the test fails when it does not load),
  // with the store in prefsPath_ when it is set.
  void open(const std::vector<json>& objects, const json& camera = json::object());
  std::string sprite(const std::string& object);  // its SpriteRenderer's sprite, "" for none

  testing_support::SceneFolder folder_;
  std::string prefsPath_;
};

}  // namespace presentation_test
