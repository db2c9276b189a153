/*
 * Turns each frame's pointer or touch input into down, drag and up calls on the components of one
 * pressed object. input() picks the source, and readPointer() or readTouches() then moves the
 * shared state: pressed_, finger_ and position_. pick() is asked only when a press begins, so
 * later drags and the up go to that same object wherever the pointer has moved.
 */
#include "platform/physics/pointer_events.h"

#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_3d.h"

namespace engine {

Object* PointerEvents::pick(Vec2 screen) const {
  Ray ray = screenRay(engine_.view(), screen);
  Object* best = nullptr;
  float nearest = std::numeric_limits<float>::infinity();
  if (Physics2D* p2 = engine_.system<Physics2D>()) {
    // Presses test the same layers and triggers as ray casts do.
    for (Collider2D* c : p2->overlapPointAll({ray.origin.x, ray.origin.y})) {
      // Depth in front of the camera's plane; a negative one lies behind it and is skipped. With
      // the ray starting at z -10, objects at z 0 and 5 give 10 and 15, so the first wins. On a
      // tie the earlier one in the list stays.
      float d = c->object().position().z - ray.origin.z;
      if (d >= 0 && d < nearest) {
        nearest = d;
        best = &c->object();
      }
    }
  }
  if (Physics3D* p3 = engine_.system<Physics3D>()) {
    LayerMask mask = kAllLayers;
    if (Physics2D* p2 = engine_.system<Physics2D>()) mask = p2->settings().raycastLayers;
    // The ray runs straight along z, so its hit distance compares directly with the 2D depths. At
    // equal distance the 2D object keeps the press.
    if (auto hit = p3->raycast(ray, 1e8f, mask); hit && hit->distance < nearest) best = hit->object;
  }
  return best;
}

void PointerEvents::input() {
  Input& in = engine_.input();
  // Dropped without an up call. finger_ stays set, so readTouches() keeps following that finger
  // and starts no press with another until it ends.
  if (Object* pressed = pressed_.get(); pressed && !pressed->activeInHierarchy()) pressed_ = nullptr;
  // The scene behind a pause panel takes no presses: one under way is lifted.
  if (engine_.clock().paused()) {
    release();
    return;
  }
  if (in.pointerHeld() || in.pointerUp())
    readPointer();
  else
    readTouches();
}

void PointerEvents::readPointer() {
  Input& in = engine_.input();
  position_ = in.pointerPosition();
  if (in.pointerDown()) {
    if (finger_) release();  // the pointer takes over from a finger
    pressed_ = nullptr;
    if (in.pointerClaimed()) return;
    if (Object* hit = pick(position_)) {
      pressed_ = hit;
      send(*hit, Call::Down);
    }
  } else if (in.pointerHeld()) {
    if (Object* pressed = pressed_.get()) send(*pressed, Call::Drag);
  } else {
    release();
  }
}

void PointerEvents::readTouches() {
  Input& in = engine_.input();
  if (finger_) {
    for (const Touch& t : in.touches())
      if (t.fingerId == *finger_) {
        position_ = t.position;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
          release();
        else if (Object* pressed = pressed_.get())
          send(*pressed, Call::Drag);
        return;
      }
    release();  // the finger went without a word
    return;
  }
  if (in.pointerClaimed()) return;
  for (const Touch& t : in.touches()) {
    if (t.phase != TouchPhase::Began) continue;
    if (Object* hit = pick(t.position)) {
      position_ = t.position;
      pressed_ = hit;
      finger_ = t.fingerId;
      send(*hit, Call::Down);
      return;  // one press at a time
    }
  }
}

void PointerEvents::release() {
  // The state is cleared before the call goes out, so a handler already sees pressed() as null and
  // a second release() sends nothing.
  Object* pressed = pressed_.get();
  pressed_ = nullptr;
  finger_.reset();
  if (pressed) send(*pressed, Call::Up);
}

void PointerEvents::send(Object& o, Call call) {
  // Take the list first: a handler may add or remove components.
  std::vector<Component*> targets;
  for (auto& c : o.components())
    if (c->alive()) targets.push_back(c.get());
  for (Component* c : targets) {
    // Checked before each call, since the previous handler may have destroyed or deactivated the
    // object; the remaining components then get nothing.
    if (!o.alive() || !o.activeInHierarchy()) return;
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    engine_.dispatch([&] {
      switch (call) {
        case Call::Down:
          c->onPointerDown();
          break;
        case Call::Drag:
          c->onPointerDrag();
          break;
        case Call::Up:
          c->onPointerUp();
          break;
      }
    });
  }
}

}  // namespace engine
