/*
 * Plays a cooking scene frame by frame and reads back what it shows. Input goes through one method
 * that sends a mouse or finger event and then steps one frame, so a press, its moves and its
 * release fall in successive frames. Rest places come from the scene's own tween groups, and the
 * waiting and placing helpers both rely on them.
 */
#include "tests/cooking/pan_support.h"

#include <cmath>

#include "cooking/drag.h"
#include "platform/tween/tweens.h"
#include "tests/cooking/cooking_support.h"

namespace pan_test {

void PanPlay::open(const std::string& scene) {
  drive(cooking_test::openGame(scene), {.game = true});
  step();
}

void PanPlay::run(double seconds) { runTo(now() + seconds); }

// The 1e-9 slack keeps rounding in the summed clock from costing an extra frame. A time already
// reached steps nothing.
void PanPlay::runTo(double time) {
  while (now() < time - 1e-9) step();
}

void PanPlay::click(const std::string& name) {
  DrivenScene::click(name);
  step(6);  // the button grows and shrinks back before it acts
}

float PanPlay::tiltOf(const std::string& name) const {
  // Wrapped so that 300 reads as -60, and both 180 and -180 read as 180.
  float z = object(name).euler().z;
  while (z > 180) z -= 360;
  while (z <= -180) z += 360;
  return z;
}

bool PanPlay::draggable(const std::string& name) const { return object(name).get<game::Drag>() != nullptr; }

engine::Bounds2D PanPlay::box(const std::string& name) const {
  auto b = engine::spriteBounds(object(name));
  // The failure is recorded without stopping the test, so an empty box is returned.
  if (!b) ADD_FAILURE() << name << " has no sprite bounds";
  return b.value_or(engine::Bounds2D{});
}

engine::Vec3 PanPlay::restOf(const std::string& name) const {
  for (const auto& g : engine_->sceneData().groups)
    for (const auto& t : g.tweens)
      if (t.target == name && t.kind == "move") return t.to;
  ADD_FAILURE() << "no group brings " << name;
  return {};
}

void PanPlay::panInPlace() { object("pan").setLocalPosition({0.096f, -0.654f, 0}); }

void PanPlay::placeAtRest(const std::string& name) { object(name).setPosition(restOf(name)); }

void PanPlay::input(const char* phase, const char* action, engine::Vec2 p) {
  pointer_ = p;
  if (touch_)
    touch(phase, p.x, p.y);
  else
    pointer(action, p.x, p.y);
  step();
}

engine::Vec2 PanPlay::grabAndMove(const std::string& name, engine::Vec2 pivot, int frames) {
  engine::Vec2 from = centre(name);
  engine::Vec3 p = at(name);
  // The finger holds the centre, not the pivot. With centre (2, 1), position (2, 0.5) and pivot
  // target (0, 0), the finger must end at (0, 0.5).
  engine::Vec2 to{from.x + pivot.x - p.x, from.y + pivot.y - p.y};
  press(from);
  for (int i = 1; i <= frames; ++i) {
    float k = static_cast<float>(i) / frames;
    moveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
  }
  return to;
}

void PanPlay::pourInto(const std::string& name, engine::Vec2 pivot, int frames) {
  engine::Vec2 to = grabAndMove(name, pivot, frames);
  release(to);
}

bool PanPlay::waitForRest(const std::string& name, double timeout) {
  auto& tweens = *engine_->system<engine::Tweens>();
  double end = now() + timeout;
  engine::Vec3 rest = restOf(name);
  while (now() < end) {
    // Being near is not enough: a tween may still be moving it.
    if (cooking_test::near(at(name), rest, 1e-3f) && !tweens.isTweening(object(name))) return true;
    step();
  }
  return false;
}

std::size_t PanPlay::gameEvents() const {
  std::size_t n = 0;
  for (const auto& e : engine_->log().events()) {
    std::string object = e.fields.value("object", "");
    // Events without an object field read as "" and are counted.
    n += object != "Click_Particale" && object != "Click_1";
  }
  return n;
}

std::vector<std::string> PanPlay::groupsStarted() const {
  std::vector<std::string> out;
  for (const auto& e : events("group")) out.push_back(e.fields["id"]);
  return out;
}

}  // namespace pan_test
