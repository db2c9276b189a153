// Input as the game reads it: the primary pointer, the touch list and keys.
// Devices (SDL or the driver) write the "next" state; the engine turns it
// into this frame's state at the start of each frame.
#pragma once

#include <array>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class Key { Back, Delete, W, A, S, D, L, LeftShift, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};  // screen pixels of the 1920 x 1080 reference, origin top-left
};

class Input {
 public:
  // This frame.
  bool pointerDown() const { return pointerHeld_ && !wasHeld_; }  // went down this frame
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return !pointerHeld_ && wasHeld_; }  // went up this frame
  Vec2 pointerPosition() const { return pointer_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyHeld(Key k) const { return keys_[index(k)]; }
  bool keyDown(Key k) const { return keys_[index(k)] && !prevKeys_[index(k)]; }
  bool cursorVisible() const { return cursorVisible_; }
  // The window lost focus or the app went to the background (a phone call,
  // another app, a hidden page): true for the one frame after it happened.
  bool focusLost() const { return focusLost_; }
  // The UI claims a press it handles, so scene colliders do not also get it.
  void claimPointer() { pointerClaimed_ = true; }
  bool pointerClaimed() const { return pointerClaimed_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Devices: the state for the next frame; it holds until changed.
  void setPointer(bool held, Vec2 position) {
    nextHeld_ = held;
    nextPointer_ = position;
  }
  void movePointer(Vec2 position) { nextPointer_ = position; }
  void setKey(Key k, bool held) { nextKeys_[index(k)] = held; }
  void loseFocus() { nextFocusLost_ = true; }
  // Began and moved touches turn stationary after a frame; ended and
  // cancelled ones leave the list after a frame.
  void setTouch(int fingerId, TouchPhase phase, Vec2 position);
  bool nextPointerHeld() const { return nextHeld_; }
  Vec2 nextPointerPosition() const { return nextPointer_; }

  void beginFrame();  // called by the engine at the start of a frame

 private:
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

  bool pointerHeld_ = false, wasHeld_ = false, nextHeld_ = false;
  Vec2 pointer_{}, nextPointer_{};
  std::vector<Touch> touches_, nextTouches_;
  std::array<bool, kKeys> keys_{}, prevKeys_{}, nextKeys_{};
  bool cursorVisible_ = true;
  bool pointerClaimed_ = false;
  bool focusLost_ = false, nextFocusLost_ = false;
};

}  // namespace engine
