#include "puzzle/level_rules.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace game {

void LevelIdea::start() {
  if (idea.empty()) warn("LevelIdea of \"" + engine().sceneName() + "\": the level names no idea");
  if (caption) caption->text = idea;
}

namespace {

// Where a body's shapes are: its own colliders and its children's (a drawn
// line's segments hang under it, while the line itself sits at the origin).
// A body without shapes is where its object is.
engine::Bounds extentOf(engine::Object& body) {
  std::optional<engine::Bounds> all;
  auto add = [&all](engine::Object& o) {
    for (engine::Collider2D* c : o.getAll<engine::Collider2D>()) {
      std::optional<engine::Bounds> b = c->bounds();
      if (!b) continue;
      if (!all) {
        all = b;
      } else {
        all->min = {std::min(all->min.x, b->min.x), std::min(all->min.y, b->min.y), 0};
        all->max = {std::max(all->max.x, b->max.x), std::max(all->max.y, b->max.y), 0};
      }
    }
  };
  add(body);
  for (auto& child : body.children()) add(*child);
  if (all) return *all;
  engine::Vec3 p = body.position();
  return {p, p};
}

}  // namespace

void LevelBounds::lateUpdate() {
  std::vector<engine::Object*> gone;
  for (engine::RigidBody2D* body : engine().findComponents<engine::RigidBody2D>()) {
    engine::Bounds b = extentOf(body->object());
    float x = b.centre().x;
    if (b.max.y < floor || x < left || x > right) gone.push_back(&body->object());
  }
  // Quietly: a pour can spill dozens of drops over an edge in one frame.
  for (engine::Object* o : gone) destroy(*o);
}

}  // namespace game
