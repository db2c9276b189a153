// What a level says about itself and where its world ends. LevelIdea names
// the one idea the level is built around and shows it under the level's
// caption. LevelBounds destroys any body that has left the world (all of it
// below the floor, or its middle beyond a side), so a crate knocked off the
// edge or a drop that spilled past the ground stops costing work instead of
// falling for ever.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/ui/graphics.h"

namespace game {

class LevelIdea : public engine::Behaviour {
 public:
  std::string idea;
  engine::ComponentRef<engine::Text> caption;  // optional

  void fields(engine::FieldVisitor& v) override {
    v("idea", idea);
    v("caption", caption);
  }
  void start() override;
};

class LevelBounds : public engine::Behaviour {
 public:
  float left = -10, right = 10, floor = -6;

  void fields(engine::FieldVisitor& v) override {
    v("left", left);
    v("right", right);
    v("floor", floor);
  }
  void lateUpdate() override;
};

}  // namespace game
