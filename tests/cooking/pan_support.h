// The pan stations played through the driver with real input, by mouse or
// by finger, finding where to act from the objects' positions and the
// scene's own tween groups.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sprites/sprite_base.h"
#include "tests/support/driven_scene.h"

namespace pan_test {

constexpr double kDt = 1.0 / 60.0;

class PanPlay : public testing_support::DrivenSceneTest {
 protected:
  void open(const std::string& scene);
  void run(double seconds);  // frame by frame, as runTo
  void runTo(double time);   // steps until the game time has reached it
  void click(const std::string& name);  // a tap on a button, and the frames until it has acted

  engine::Vec3 at(const std::string& name) const { return object(name).position(); }
  engine::Vec3 scaleOf(const std::string& name) const { return object(name).localScale(); }
  float tiltOf(const std::string& name) const;  // z rotation in degrees, -180 to 180
  bool draggable(const std::string& name) const;
  engine::Bounds2D box(const std::string& name) const;  // sprite bounds
  engine::Vec2 centre(const std::string& name) const { return box(name).centre(); }
  // Where the scene's tween groups bring a utensil to rest.
  engine::Vec3 restOf(const std::string& name) const;
  // Set-up: the pan on the burner, or a utensil at its rest place, at once.
  void panInPlace();
  void placeAtRest(const std::string& name);

  // One press at a time, by the mouse or by finger 1 (touch_).
  void press(engine::Vec2 p) { input("began", "down", p); }
  void moveTo(engine::Vec2 p) { input("moved", "move", p); }
  void release(engine::Vec2 p) { input("ended", "up", p); }
  // Presses a utensil at its sprite's centre and moves it in `frames` steps
  // so that its pivot lands on `pivot`; held there, not released.
  engine::Vec2 grabAndMove(const std::string& name, engine::Vec2 pivot, int frames = 10);
  // The same, then released: a bowl into the pan pours on the way.
  void pourInto(const std::string& name, engine::Vec2 pivot, int frames = 10);
  // Waits until a utensil has come to rest in view (its group has run).
  bool waitForRest(const std::string& name, double timeout = 6);

  std::vector<std::string> groupsStarted() const;
  // How many events the trace holds but the tap effect's, which every press gives.
  std::size_t gameEvents() const;

  bool touch_ = false;
  engine::Vec2 pointer_{};

 private:
  // The finger's phase or the mouse's action at a point, and one frame.
  void input(const char* phase, const char* action, engine::Vec2 p);
};

}  // namespace pan_test
