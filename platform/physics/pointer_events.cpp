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
    if (auto hit = p3->raycast(ray, 1e8f, mask); hit && hit->distance < nearest) best = hit->object;
  }
  return best;
}

void PointerEvents::input() {
  Input& in = engine_.input();
  Object* pressed = pressed_.get();
  if (pressed && !pressed->activeInHierarchy()) pressed_ = pressed = nullptr;
  if (in.pointerDown()) {
    pressed_ = nullptr;
    if (in.pointerClaimed()) return;
    if (Object* hit = pick(in.pointerPosition())) {
      pressed_ = hit;
      send(*hit, Call::Down);
    }
  } else if (in.pointerHeld()) {
    if (pressed) send(*pressed, Call::Drag);
  } else if (in.pointerUp()) {
    pressed_ = nullptr;
    if (pressed) send(*pressed, Call::Up);
  }
}

void PointerEvents::send(Object& o, Call call) {
  // Take the list first: a handler may add or remove components.
  std::vector<Component*> targets;
  for (auto& c : o.components())
    if (c->alive()) targets.push_back(c.get());
  for (Component* c : targets) {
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
