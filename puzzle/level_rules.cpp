#include "puzzle/level_rules.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/rigid_body_2d.h"

namespace game {

void LevelIdea::start() {
  if (idea.empty()) warn("LevelIdea of \"" + engine().sceneName() + "\": the level names no idea");
  if (caption) caption->text = idea;
}

void LevelBounds::lateUpdate() {
  std::vector<engine::Object*> gone;
  for (engine::RigidBody2D* body : engine().findComponents<engine::RigidBody2D>()) {
    engine::Vec3 p = body->object().position();
    if (p.y < floor || p.x < left || p.x > right) gone.push_back(&body->object());
  }
  // Quietly: a pour can spill dozens of drops over an edge in one frame.
  for (engine::Object* o : gone) destroy(*o);
}

}  // namespace game
