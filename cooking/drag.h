// Makes a cooking utensil draggable by touch: it follows the finger with the
// offset it was grabbed at and goes back where it was pressed on release.
// What else a drag frame does depends on the object's name (the knife cuts,
// bowls pour, spoons stir): dragRouteFor, read from the pan steps' tables.
//
// A Drag handles the drag frames and the release only of a press it received
// itself: one added while a finger is already down (the knife gets a fresh
// one after each stroke) waits for the next press.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "cooking/pan_steps.h"
#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

// Argument-less callbacks raised at the end of a handler.
class DragEvent {
 public:
  using Callback = std::function<void()>;
  using Id = int;

  Id add(Callback callback);
  void remove(Id id);
  bool empty() const { return callbacks_.empty(); }
  void raise() const;

 private:
  std::vector<std::pair<Id, Callback>> callbacks_;
  Id next_ = 1;
};

class Drag : public engine::Behaviour {
 public:
  // Its z is the depth at which the pointer is turned into a world point.
  engine::Vec3 screenPoint{};
  engine::Vec3 offset{};  // the object's world position minus the pointer's, at the press
  DragEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
  engine::Vec3 pos{};   // the world position at the last press: where a release puts it back
  engine::Vec3 pos2{};  // spoons: the world position at the last stir frame

  static void describe(engine::TypeBuilder<Drag>& t);
  void fields(engine::FieldVisitor& v) override;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  void kf();  // the knife's stroke has ended (see knife_stroke.h)

  // The pointer's world point at depth screenPoint.z.
  engine::Vec3 pointerWorld() const;

 private:
  bool pressed_ = false;
  PanMemory pan_;  // working state of the bowls' and spoons' steps (pan_steps.h)
};

// What a drag frame of an object runs after the move, by its name: a bowl of
// the pour tables pours, a spoon of the stir tables stirs (and its release
// goes to releaseSpoon), the knife cuts. Anything else only follows.
struct DragRoute {
  const PourRow* pour = nullptr;
  const StirRow* stir = nullptr;
  bool knife = false;
};

DragRoute dragRouteFor(std::string_view name);

}  // namespace game
