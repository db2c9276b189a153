/*
 * Lets an object follow the finger and hands each move to a handler chosen by the object's name. A
 * press records the grab offset and the starting position, moves use the first, and the release
 * uses the second unless the route has a release handler of its own. Moves and releases count only
 * between a press and its release. Outside listeners are called last, after the object has been
 * placed and its handler has run.
 */
#include "cooking/drag.h"

#include <algorithm>
#include <iterator>

#include "cooking/knife_stroke.h"
#include "platform/core/engine.h"
#include "platform/physics/pointer_events.h"

namespace game {

namespace {

void pourStep(Drag& drag) {
  // A route alone is not enough: the name also needs a pour row, or the object is dragged without
  // pouring.
  if (const PourRow* row = pourRowFor(drag.object().name())) pourFrame(drag, *row, drag.panMemory());
}
void stirStep(Drag& drag) {
  if (const StirRow* row = stirRowFor(drag.object().name()))
    stirFrame(drag, *row, drag.pos2, drag.panMemory());
}
void spoonRelease(Drag& drag) { releaseSpoon(drag, drag.pos, drag.pos2, drag.panMemory()); }

// Tested in this order; names are unique, so at most one row applies.
// The mixing scene's pour rows come first, then "Spoon", the knife, the
// boiling scene's pour rows and "Spoon2".
const DragRoute kRoutes[] = {
    {"oil", pourStep},
    {"oni_bowl", pourStep},
    {"mirch_bowl", pourStep},
    {"curry_bowl", pourStep},
    {"ginger_bowl", pourStep},
    {"clov_bowl", pourStep},
    {"potato_bowl", pourStep},
    {"salt", pourStep},
    {"tomato_bowl", pourStep},
    {"chicken_bowl", pourStep},
    {"Spoon", stirStep, spoonRelease},
    {"knif", knifeStroke},
    {"water", pourStep},
    {"rice_bowl", pourStep},
    {"leaf_bowl", pourStep},
    {"long_bowl", pourStep},
    {"sofe_bowl", pourStep},
    {"black_bowl", pourStep},
    {"mixer_bowl", pourStep},
    {"Spoon2", stirStep, spoonRelease},
};

}  // namespace

// Names are compared whole, so "Spoon2" never matches the "Spoon" row. Null means a plain drag
// that returns to its start. The result points into the static table and stays valid.
const DragRoute* dragRouteFor(std::string_view name) {
  auto it = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                         [&](const DragRoute& r) { return name == r.name; });
  return it == std::end(kRoutes) ? nullptr : &*it;
}

// ---- events -----------------------------------------------------------------

DragEvent::Id DragEvent::add(Callback callback) {
  callbacks_.emplace_back(next_, std::move(callback));
  // Returns the id just stored, then advances, so removing an id a second time does not hit a
  // later callback.
  return next_++;
}

void DragEvent::remove(Id id) {
  std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void DragEvent::raise() const {
  // A copy: a callback may add or remove callbacks.
  auto callbacks = callbacks_;
  // Because of the copy, a callback removed during this round still runs in it, and one added
  // waits for the next.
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
  // The press position is preferred; the plain pointer position serves only when there is no
  // PointerEvents system.
  if (auto* presses = engine().system<engine::PointerEvents>()) screen = presses->pressPosition();
  engine::View view = engine().view();
  engine::Vec3 world = view.screenToWorld(screen);
  world.z = view.position.z + screenPoint.z;
  return world;
}

void Drag::onPointerDown() {
  pressed_ = true;
  // Keeps the grabbed spot under the finger: an object at x 2 pressed at x 2.3 gets offset -0.3,
  // so a finger at 5.3 puts it at 5, without a jump at the start.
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
  // Runs after the move, so the handler sees the object's new position and may still change it.
  if (const DragRoute* route = dragRouteFor(object().name())) route->branch(*this);
  if (!ActionMoveEvent.empty()) ActionMoveEvent.raise();
}

void Drag::onPointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  engine().input().setCursorVisible(true);
  const DragRoute* route = dragRouteFor(object().name());
  // A release handler replaces the return to pos, so it must place the object itself; only the two
  // spoons have one.
  if (route && route->release)
    route->release(*this);
  else
    object().setPosition(pos);
  if (!ActionUpEvent.empty()) ActionUpEvent.raise();
}

void Drag::kf() { finishKnifeStroke(engine()); }

}  // namespace game
