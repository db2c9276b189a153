/*
 * Runs a step after a delay as a sequence owned by a timer on the object itself.
 */
#include "cooking/step_timer.h"

#include "platform/core/engine.h"

namespace game {

namespace {

// Both parameters are taken by value because the sequence outlives the call that started it.
engine::Sequence runAfter(double seconds, std::function<void()> step) {
  co_await engine::wait(seconds);
  step();
}

}  // namespace

StepTimer& StepTimer::of(engine::Object& object) {
  if (StepTimer* timer = object.get<StepTimer>()) return *timer;
  return object.add<StepTimer>();
}

void StepTimer::after(double seconds, std::function<void()> step) {
  engine().startSequence(*this, runAfter(seconds, std::move(step)), "");
}

}  // namespace game
