// A hand that shows a new player a gesture (a drag, a stir, a tap, a hold)
// until the player has done it once on this install. Done is the stored key
// "Tutorial_" + gesture = 1: the code that carries out the gesture stores it
// with markGestureDone, or the hand stores it itself once an object with the
// tag doneWhenTagged is in the scene. A hand whose gesture is done goes away.
// A hand with a LineRenderer (in world space) draws the line its drag draws.
//
// The hand waits hidden while its target is off screen, while the finger is
// down, while the game is paused, before its delay and before the gesture
// named by `after` is done.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace engine {
class PrefStore;
}

namespace game {

std::string gestureKey(std::string_view gesture);  // "Tutorial_" + gesture
void markGestureDone(engine::PrefStore& prefs, std::string_view gesture);
bool gestureDone(const engine::PrefStore& prefs, std::string_view gesture);

class TutorialHand : public engine::Behaviour {
 public:
  enum Motion { Drag = 0, Stir = 1, Tap = 2, Hold = 3 };

  std::string gesture;         // the stored name, after "Tutorial_"
  int motion = Drag;           // "drag", "stir", "tap", "hold"
  std::string target;          // where the gesture starts: this object (plus `from`); empty: `from` in world
  engine::Vec3 from;           // the fingertip's start: an offset from target, or a world point
  std::string toward;          // where a drag or stir goes: this object (plus `to`); empty: `to` in world
  engine::Vec3 to;             // the fingertip's end
  float delay = 0.5f;          // game seconds after the scene starts before it first shows
  std::string after;           // a gesture to be done first (one hand at a time)
  std::string doneWhenTagged;  // done once an object with this tag is in the scene

  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;  // and "shown"
  FieldError checkFields() const override;
  void start() override;
  void update() override;

  bool shown() const;

 private:
  struct Path {
    engine::Vec3 from, to;
  };
  bool ready() const;
  bool findPath(Path& path) const;
  void pose(const Path& path);
  void show(bool on);

  bool gone_ = false;
  float waited_ = 0;  // game seconds since the scene began
  float phase_ = 0;   // game seconds into the current showing
  engine::Vec3 restScale_{1, 1, 1};
};

}  // namespace game
