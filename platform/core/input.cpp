/*
 * Merges touch reports by finger and shifts the buffered device state into the current frame, so
 * pointer, keys and touches stay fixed between calls of beginFrame().
 */
#include "platform/core/input.h"

#include <algorithm>
#include <utility>

namespace engine {

void Input::setTouch(int fingerId, TouchPhase phase, Vec2 position) {
  auto it = std::find_if(nextTouches_.begin(), nextTouches_.end(),
                         [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == nextTouches_.end()) {
    nextTouches_.push_back({fingerId, phase, position});
  } else {
    // Only the last report before beginFrame() counts: Began followed by Moved arrives as Moved.
    it->phase = phase;
    it->position = position;
  }
}

void Input::beginFrame() {
  pointerClaimed_ = false;
  // Taken before pointerHeld_ is overwritten: false here and true below make pointerDown() true.
  wasHeld_ = pointerHeld_;
  pointerHeld_ = nextHeld_;
  pointer_ = nextPointer_;
  prevKeys_ = keys_;
  keys_ = nextKeys_;
  touches_ = nextTouches_;
  focusLost_ = std::exchange(nextFocusLost_, false);
  // What the devices said holds, but a touch begins or moves only once.
  std::erase_if(nextTouches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (Touch& t : nextTouches_) t.phase = TouchPhase::Stationary;
}

}  // namespace engine
