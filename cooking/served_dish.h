// The served plate, bowl and glass go from the serving station on into
// "Eating" with whatever the player chose, and nowhere else: any other
// scene change (home, back, a restart of the serving station, leaving
// "Eating") takes them away before the next scene starts, so the dish never
// floats over a menu or doubles. A restart of "Eating" keeps them and serves
// them afresh: the meal begins again.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/system.h"

namespace game {

// On a root object: carried through loads of the scene carriedInto only.
class ServedDish : public engine::Behaviour {
 public:
  std::string carriedInto = "Eating";

  void fields(engine::FieldVisitor& v) override { v("carriedInto", carriedInto); }
  void awake() override;
};

// Drops the served dishes whose way does not lead into the next scene.
class ServedDishCarrier : public engine::System {
 public:
  explicit ServedDishCarrier(engine::Engine& engine) : engine_(engine) {}
  void sceneChanging(std::string_view next) override;
  void sceneStarted() override;  // every eater served afresh

 private:
  engine::Engine& engine_;
};

}  // namespace game
