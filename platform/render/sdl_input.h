// Real devices to the engine's input: mouse, touch and keys from SDL events,
// mapped from window pixels to the 1920 x 1080 reference screen. The mouse
// is a finger: it presses, drags and lifts, and its hover means nothing.
//
// Events are queued and handed over once a frame. A release whose press
// came in the same batch waits for the next frame, so a quick click (or an
// xdotool click between two driver steps) is still seen as a press.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>

#include "platform/core/input.h"
#include "platform/render/letterbox.h"

namespace engine {

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(input) {}

  // Before SDL_Init: no synthetic mouse events from touches nor touches from
  // the mouse (each would arrive twice), and the Android back key as a key.
  static void setHints();

  // The game area in window coordinates (those of mouse events).
  void setWindowSize(int width, int height);
  // Queues what an input event says; false for events that are not input.
  bool handle(const SDL_Event& event);
  // Hands the queued changes to the engine for the coming frame.
  void applyFrame();
  // Something drawn over the game (an advert) may take a press before the
  // game sees it: the press and its release then never reach the engine.
  void setPressFilter(std::function<bool(Vec2 screen)> takes) { takes_ = std::move(takes); }
  // Whether losing the window's focus reaches the game (Input::focusLost).
  void setFocusLossReported(bool on) { focusLossReported_ = on; }
  // Shows or hides the system cursor as the game asks.
  void syncCursor();

  std::size_t pending() const { return queue_.size(); }

 private:
  enum class Kind { Press, Release, Move, Touch, KeyDown, KeyUp, FocusLost };
  struct Change {
    Kind kind;
    Vec2 position{};
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Key key = Key::Back;
  };
  Vec2 toReference(float windowX, float windowY) const;
  int fingerSlot(SDL_FingerID id, bool begin);

  Input& input_;
  Letterbox box_;
  int windowWidth_ = 1920, windowHeight_ = 1080;
  std::deque<Change> queue_;
  std::map<SDL_FingerID, int> fingers_;
  SDL_FingerID pointerFinger_ = -1;  // the finger that also drives the pointer
  bool hasPointerFinger_ = false;
  int cursorShown_ = -1;
  std::function<bool(Vec2)> takes_;
  bool taken_ = false;  // the press under way went to the filter
  bool hadFocus_ = false;
  bool focusLossReported_ = true;
};

}  // namespace engine
