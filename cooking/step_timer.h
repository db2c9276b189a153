// Later steps of a utensil's action that must outlive the behaviour that
// began them: a pour or the end of stirring removes the utensil's Drag at
// once, so what follows belongs to the utensil's object instead.
#pragma once

#include <functional>

#include "platform/core/behaviour.h"

namespace game {

class StepTimer : public engine::Behaviour {
 public:
  // The object's own timer, added on first use.
  static StepTimer& of(engine::Object& object);

  // Runs the step after this many seconds of game time, unless the object
  // has gone by then.
  void after(double seconds, std::function<void()> step);
};

}  // namespace game
