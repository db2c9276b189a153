/*
 * Plays a list of sprites as timed sequences: start() runs Forward() on the object's own renderer,
 * and repeatAnimation() runs Backward() on another object's. Both wait before a frame, not after
 * it, and test their renderer reference after each wait, since the renderer may go in the
 * meantime. The frame list is copied, but time and loop are read as the sequence runs, so changing
 * them affects one already playing.
 */
#include "presentation/blink_animation.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/sprites/sprite_renderer.h"

namespace game {

void BlinkAnimation::describe(engine::TypeBuilder<BlinkAnimation>& t) {
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  t.op("repeatAnimation", static_cast<void (BlinkAnimation::*)()>(&BlinkAnimation::repeatAnimation));
}

void BlinkAnimation::fields(engine::FieldVisitor& v) {
  v("animArray", animArray);
  v("time", time);
  v("loop", loop);
  v("repeatTarget", repeatTarget);
}

// The frames are sprite references, checked by the scene loader itself.
engine::Component::FieldError BlinkAnimation::checkFields() const {
  // NaN is not below 0 either, so it needs the test of its own.
  if (!std::isfinite(time) || time < 0) return {"time", "must be 0 seconds or more"};
  return {};
}

std::string BlinkAnimation::who() const { return "BlinkAnimation on \"" + object().name() + "\""; }

void BlinkAnimation::start() {
  auto* own = object().get<engine::SpriteRenderer>();
  if (!own) {
    warn(who() + " has no sprite renderer to animate");
    return;
  }
  // Looping over no frames would start over without ever waiting.
  if (loop && animArray.empty()) {
    warn(who() + " has no frames to loop; it stops");
    return;
  }
  startSequence(Forward(engine::Ref<engine::SpriteRenderer>(own)), "Forward");
}

engine::Sequence BlinkAnimation::Forward(engine::Ref<engine::SpriteRenderer> own) {
  do {
    // The copy keeps the iteration valid if animArray changes during a wait; such a change shows
    // from the next cycle. With three frames and a time of 0.5, they appear at 0.5, 1 and 1.5
    // seconds, and a loop goes on at 2.
    std::vector<engine::SpriteRef> frames = animArray;  // this cycle's frames
    for (const engine::SpriteRef& frame : frames) {
      co_await engine::wait(time);
      if (!own) co_return;  // the renderer was removed
      own->sprite = frame;
    }
    // The next cycle's first frame comes `time` after this one's last.
  } while (loop && !animArray.empty());
}

void BlinkAnimation::repeatAnimation() { repeatAnimation(repeatTarget); }

void BlinkAnimation::repeatAnimation(const std::string& name) {
  engine::Object* target = name.empty() ? nullptr : find(name);
  if (!target) {
    warn(who() + ": no object \"" + name + "\" to play backwards on");
    return;
  }
  auto* renderer = target->get<engine::SpriteRenderer>();
  if (!renderer) {
    warn(who() + ": \"" + name + "\" has no sprite renderer to play backwards on");
    return;
  }
  startSequence(Backward(engine::Ref<engine::SpriteRenderer>(renderer), animArray), "repeatAnimation");
}

// The frames come by value so that the sequence owns them across its waits.
engine::Sequence BlinkAnimation::Backward(engine::Ref<engine::SpriteRenderer> target,
                                          std::vector<engine::SpriteRef> frames) {
  // The test comes before the decrement, so three frames give 2, 1, 0, and an empty list ends at
  // once without wrapping the unsigned index.
  for (std::size_t i = frames.size(); i-- > 0;) {
    co_await engine::wait(time);
    if (!target) co_return;  // the target went away mid-way
    target->sprite = frames[i];
  }
}

}  // namespace game
