// Playing the serving station and the eating scene through the driver's
// in-process API at 1/60 s a frame: clicks, taps, drags and held presses
// where the objects are, and short ways to read what a player would see.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "tests/support/driven_scene.h"

namespace table_test {

class TablePlay : public testing_support::DrivenSceneTest {
 public:
  // Opens the game on a scene with the chosen variant (none: unset).
  void open(const std::string& scene, std::optional<std::string> pato = "Mumbai");
  // From the serving station, serves a plate, a sauce and a juice (the
  // first of each) and goes on to "Eating".
  void serveAndEat(int plate = 0, int sauce = 0, int juice = 0);

  // Invokes an operation as a control bound to it would.
  void invoke(const std::string& object, const std::string& op, std::optional<int> arg = std::nullopt);

  std::string spriteOf(const std::string& name);
  // The screen centre of a UI element, for presses on it.
  engine::Vec2 screenOf(const std::string& name);
};

}  // namespace table_test
