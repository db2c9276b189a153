// Plays clips of a sprite collection on the toolkit sprite of its object,
// which must come before it in the object's components. It advances in the
// frame's animate stage by the game's frame time, from the frame after a
// clip starts or resumes (as tweens do).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class ToolkitSprite;
struct SpriteClip;

class SpriteAnimator : public Component {
 public:
  std::string defaultClip;         // empty: the collection's first clip
  bool playAutomatically = false;  // play() when the scene starts

  // Continues the current clip; the first time, starts the default clip.
  // A clip that stopped or ended starts again from its first frame.
  void play();
  // Starts a clip from its first frame, unless it is the current one and
  // still playing (paused or not). False for an unknown clip.
  bool play(std::string_view clip);
  void pause();
  void resume();
  void stop();  // keeps the frame shown

  bool isPlaying() const { return state_ != State::Stopped; }  // true while paused, too
  bool isPaused() const { return state_ == State::Paused; }
  const std::string& clipName() const { return clipName_; }  // empty before the first clip
  const std::string& currentFrameName() const;               // the frame the sprite shows

  // The sprites module calls this once a frame.
  void advance(double dt, std::int64_t frame);

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;
  void onEnable() override;
  void onDisable() override;
  void start() override;

 private:
  enum class State { Stopped, Playing, Paused };
  ToolkitSprite* sprite() const;
  const SpriteClip* clip() const;  // the current clip in the sprite's collection
  bool begin(std::string_view name);
  void show(long step);  // shows the clip's frame for a step and runs its event

  State state_ = State::Stopped;
  std::string clipName_;
  double elapsed_ = 0;           // seconds of the clip played
  long step_ = 0;                // frames advanced since the clip began
  std::int64_t heldFrame_ = -1;  // the engine frame in which it began or resumed
  bool firstEvent_ = false;      // the first frame's event runs in the next animate stage
  unsigned generation_ = 0;      // changes at each start and stop, so an event's effects are seen
  mutable Ref<ToolkitSprite> sprite_;
};

}  // namespace engine
