/*
 * Moves an object with the finger and, after each move, runs the one step its name selects. A
 * press records the grab offset and the starting position, which the drag frames and the release
 * then rely on. Subscribers are raised last in each handler, so they see the object already moved.
 */
#include "cooking/drag.h"

#include "cooking/knife_stroke.h"
#include "platform/core/engine.h"
#include "platform/physics/pointer_events.h"

namespace game {

DragRoute dragRouteFor(std::string_view name) { return {pourRowFor(name), stirRowFor(name), name == "knif"}; }

// ---- events -----------------------------------------------------------------

DragEvent::Id DragEvent::add(Callback callback) {
  // Ids count up from 1 and are not handed out again after a removal, so an old id removes
  // nothing.
  callbacks_.emplace_back(next_, std::move(callback));
  return next_++;
}

void DragEvent::remove(Id id) {
  std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void DragEvent::raise() const {
  // A copy: a callback may add or remove callbacks.
  auto callbacks = callbacks_;
  for (const auto& entry : callbacks) entry.second();
}

// ---- the behaviour ----------------------------------------------------------

void Drag::describe(engine::TypeBuilder<Drag>& t) { t.op("kf", &Drag::kf); }

void Drag::fields(engine::FieldVisitor& v) {
  v("screenPoint", screenPoint);
  v("offset", offset);
  v("pos", pos);
  v("pos2", pos2);
}

engine::Vec3 Drag::pointerWorld() const {
  engine::Vec2 screen = input().pointerPosition();
  if (auto* presses = engine().system<engine::PointerEvents>()) screen = presses->pressPosition();
  engine::View view = engine().view();
  engine::Vec3 world = view.screenToWorld(screen);
  // With the camera at z -10, a screenPoint.z of 10 gives a world z of 0.
  world.z = view.position.z + screenPoint.z;
  return world;
}

void Drag::onPointerDown() {
  pressed_ = true;
  // An object at x 2 grabbed at pointer x 1.5 gets offset 0.5; with the pointer at x 3 it moves to
  // 3.5.
  offset = object().position() - pointerWorld();
  engine().input().setCursorVisible(true);
  pos = object().position();
  if (!ActionDownEvent.empty()) ActionDownEvent.raise();
}

void Drag::onPointerDrag() {
  if (!pressed_) return;
  engine::Vec3 p = pointerWorld() + offset;
  // The camera is orthographic: only x and y follow the finger.
  p.z = object().position().z;
  object().setPosition(p);
  DragRoute route = dragRouteFor(object().name());
  if (route.pour)
    pourFrame(*this, *route.pour, pan_);
  else if (route.stir)
    stirFrame(*this, *route.stir, pos2, pan_);
  else if (route.knife)
    knifeStroke(*this);
  if (!ActionMoveEvent.empty()) ActionMoveEvent.raise();
}

void Drag::onPointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  engine().input().setCursorVisible(true);
  // Where a spoon ends up is left to releaseSpoon; everything else jumps back to pos.
  if (dragRouteFor(object().name()).stir)
    releaseSpoon(*this, pos, pos2, pan_);
  else
    object().setPosition(pos);
  if (!ActionUpEvent.empty()) ActionUpEvent.raise();
}

void Drag::kf() { finishKnifeStroke(engine()); }

}  // namespace game
