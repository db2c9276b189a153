/*
 * Translates SDL events into a queue of changes and replays them to the engine's input once a
 * frame. handle() only queues, with positions already mapped to the reference screen by the size
 * last given to setWindowSize(). applyFrame() takes changes strictly in order and stops early
 * where a release would hide its own press from the game. The first finger down feeds both the
 * touch and the pointer input.
 */
#include "platform/render/sdl_input.h"

#include <set>

namespace engine {

namespace {

bool keyOf(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      key = Key::Back;
      return true;
    case SDLK_DELETE:
      key = Key::Delete;
      return true;
    case SDLK_w:
      key = Key::W;
      return true;
    case SDLK_a:
      key = Key::A;
      return true;
    case SDLK_s:
      key = Key::S;
      return true;
    case SDLK_d:
      key = Key::D;
      return true;
    case SDLK_l:
      key = Key::L;
      return true;
    case SDLK_LSHIFT:
      key = Key::LeftShift;
      return true;
    default:
      return false;
  }
}

}  // namespace

void SdlInput::setHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Call at each change of size: positions are mapped when an event is queued, so those already
// waiting keep the old mapping.
void SdlInput::setWindowSize(int width, int height) {
  windowWidth_ = width;
  windowHeight_ = height;
  box_ = Letterbox::fit(width, height);
}

Vec2 SdlInput::toReference(float windowX, float windowY) const {
  return box_.toReference({windowX, windowY});
}

// Gives a new finger the lowest free slot, so numbers stay small whatever ids SDL uses. With
// fingers in 0 and 1, lifting the first frees 0 for the next one down. An unknown finger that is
// not just beginning gets -1.
int SdlInput::fingerSlot(SDL_FingerID id, bool begin) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!begin) return -1;
  std::set<int> used;
  for (auto& [f, slot] : fingers_) used.insert(slot);
  int slot = 0;
  while (used.count(slot)) ++slot;
  fingers_[id] = slot;
  return slot;
}

bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Ignored buttons still return true, because they are input events all the same.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                        toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      return true;
    case SDL_MOUSEMOTION:
      // The mouse stands in for a finger, and a finger cannot hover: only a
      // move with the button down moves the pointer. A hover would otherwise
      // pull a pointer held by the driver to wherever the mouse happens to be
      // (a window opening or closing under it sends one).
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return true;
      queue_.push_back(
          {Kind::Move, toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      bool begin = e.type == SDL_FINGERDOWN;
      int slot = fingerSlot(e.tfinger.fingerId, begin);
      if (slot < 0) return true;  // a finger that went down before we looked
      // SDL gives finger positions as fractions of the window: 0.5 in a 1920 wide window is 960.
      Change c{Kind::Touch, toReference(e.tfinger.x * static_cast<float>(windowWidth_),
                                        e.tfinger.y * static_cast<float>(windowHeight_))};
      c.finger = slot;
      c.phase = begin ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
      queue_.push_back(c);
      // The first finger down is also the pointer, until it lifts.
      if (begin && !hasPointerFinger_) {
        hasPointerFinger_ = true;
        pointerFinger_ = e.tfinger.fingerId;
      }
      // When the pointer finger lifts, others still down do not take over; the next finger to go
      // down does.
      if (hasPointerFinger_ && pointerFinger_ == e.tfinger.fingerId) {
        Kind k = begin ? Kind::Press : e.type == SDL_FINGERUP ? Kind::Release : Kind::Move;
        queue_.push_back({k, c.position});
        if (e.type == SDL_FINGERUP) hasPointerFinger_ = false;
      }
      // Last, because the slot must stay taken until the lift has been queued under it.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      return true;
    }
    case SDL_WINDOWEVENT:
      // A new window may be hidden and shown again while it opens: only once
      // it has had the focus does losing it count. The page's visibilitychange
      // arrives as the window hidden.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        hadFocus_ = true;
        return true;
      }
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_HIDDEN &&
          e.window.event != SDL_WINDOWEVENT_MINIMIZED)
        return false;
      // hadFocus_ is never lowered again, so hiding or minimising counts even when the focus has
      // already gone.
      if (hadFocus_ && focusLossReported_) queue_.push_back({Kind::FocusLost});
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      if (focusLossReported_) queue_.push_back({Kind::FocusLost});
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      // Repeats are dropped, so a held key is queued as one KeyDown.
      if (e.key.repeat || !keyOf(e.key.keysym.sym, key)) return true;
      Change c{e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp};
      c.key = key;
      queue_.push_back(c);
      return true;
    }
    default:
      return false;
  }
}

// Returning early leaves the blocked change at the front with all later ones behind it, so order
// is kept. The three records start empty at the next call, which lets it through: Press, Release,
// Press gives a press in the first frame, then a release and a new press in the second.
void SdlInput::applyFrame() {
  bool pressed = false;
  std::set<int> began;
  std::set<Key> keysDown;
  while (!queue_.empty()) {
    const Change& c = queue_.front();
    switch (c.kind) {
      case Kind::Press:
        if (takes_ && takes_(c.position)) {
          // Kept in a member, as the release may come frames later. pressed stays false, so the
          // release of a taken press need not wait.
          taken_ = true;
          break;
        }
        input_.setPointer(true, c.position);
        pressed = true;
        break;
      case Kind::Release:
        if (taken_) {
          taken_ = false;
          break;
        }
        if (pressed) return;  // let this frame see the press first
        input_.setPointer(false, c.position);
        break;
      case Kind::Move:
        if (!taken_) input_.movePointer(c.position);
        break;
      case Kind::Touch:
        // Tracked by finger, so one finger's quick tap does not hold back the lift of another
        // queued ahead of it.
        if ((c.phase == TouchPhase::Ended || c.phase == TouchPhase::Cancelled) && began.count(c.finger))
          return;
        if (c.phase == TouchPhase::Began) began.insert(c.finger);
        input_.setTouch(c.finger, c.phase, c.position);
        break;
      case Kind::KeyDown:
        input_.setKey(c.key, true);
        keysDown.insert(c.key);
        break;
      case Kind::KeyUp:
        // Only the release of a key pressed in this same call waits; one held since an earlier
        // frame is let go at once.
        if (keysDown.count(c.key)) return;
        input_.setKey(c.key, false);
        break;
      case Kind::FocusLost:
        input_.loseFocus();
        break;
    }
    queue_.pop_front();
  }
}

void SdlInput::syncCursor() {
  int want = input_.cursorVisible() ? SDL_ENABLE : SDL_DISABLE;
  // cursorShown_ starts at -1, which is neither SDL_ENABLE nor SDL_DISABLE, so the first call
  // always reaches SDL.
  if (want == cursorShown_) return;
  SDL_ShowCursor(want);
  cursorShown_ = want;
}

}  // namespace engine
