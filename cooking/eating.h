// The eaters of the scene "Eating": tap the dish to bite it (Eatrita), tap
// the sauce to dip into it (EatScript), hold the juice to drink it (drink).
// Each turns the press into a world point through the main camera, hands
// it to its own bite-mask placer, and raises ActionDownEvent at the end of
// the press (drink also ActionUpEvent at the end of the release). Each time
// the scene starts they are served afresh: a restart of "Eating" begins the
// meal again with the dish whole, the sauce and the juice full.
#pragma once

#include <memory>

#include "cooking/drag.h"
#include "cooking/final_scene.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

// What the three share: the fields in their order, and the press point.
class Eater : public engine::Behaviour {
 public:
  void observe(engine::FieldVisitor& v) override;  // screenPoint, offset
  void awake() override;

  // Back to how it was served: its object's size, and nothing counted.
  virtual void serveAfresh();

  engine::Vec3 screenPoint{};  // its depth, 0, is where the press is turned into a world point
  engine::Vec3 offset{};       // the world point of the last press
  DragEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;  // nothing listens to them

 protected:
  void pressedAt();                         // offset from the press, then a bite mask there
  static bool insideReach(engine::Vec3 p);  // strictly within 4 units of the origin on both axes
  void showCursor(bool visible);
  engine::Vec3 servedScale() const { return servedScale_; }

  std::unique_ptr<FinalScene> fsScript;

 private:
  engine::Vec3 servedScale_{1, 1, 1};
};

// Eats by tapping: a bite mark under "emp1" where the finger landed, the
// sounds "eat" and "tasty (1)", and from the twelfth bite on the group "1".
class Eatrita : public Eater {
 public:
  void observe(engine::FieldVisitor& v) override;  // and i
  void onPointerDown() override;
  void serveAfresh() override;

 private:
  int i = 0;  // bites counted
};

// Dips into the sauce: the sound "dip" and the sauce a little lower each
// time; it also places bite masks, and hides the cursor while the finger is on it.
class EatScript : public Eater {
 public:
  void onPointerDown() override;
  void onDestroy() override;  // the cursor comes back with the scene's end
};

// Drains "juice" while held, with the looping sound "drink".
class drink : public Eater {
 public:
  void onPointerDown() override;
  void onPointerUp() override;
};

}  // namespace game
