// The clocks a frame sees. They are sampled once, at the start of each
// frame, so every handler of one frame reads the same values.
//
// A frame is one tick of the simulation. Real time advances by the tick
// every frame; game time advances by the tick times the time scale, so a
// scale of 0 (a pause panel) stands the game still while real-time waits,
// real-time tweens and the panel's own buttons go on.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  double time() const { return time_; }  // game seconds since start
  double timeSinceSceneLoad() const { return time_ - sceneLoadedAt_; }
  float deltaTime() const { return static_cast<float>(delta_); }          // game seconds this frame
  float realDeltaTime() const { return static_cast<float>(realDelta_); }  // real seconds this frame
  double realTime() const { return realTime_; }                           // real seconds since start
  std::int64_t frame() const { return frame_; }                           // frames run so far

  // How fast game time runs against real time: 1 normally, 0 while paused.
  // Takes effect from the next frame, so one frame's handlers agree.
  double timeScale() const { return scale_; }
  void setTimeScale(double scale) { nextScale_ = scale < 0 ? 0 : scale; }
  bool paused() const { return scale_ == 0; }

  // Advances by one frame of the given real length.
  void advance(double realDelta) { advance(realDelta * nextScale_, realDelta); }
  // Advances game and real time by the given amounts (tests that want the
  // two apart); the scale set for this frame is still the one reported.
  void advance(double gameDelta, double realDelta) {
    ++frame_;
    scale_ = nextScale_;
    delta_ = gameDelta;
    realDelta_ = realDelta;
    gameTicks_ += gameDelta;
    realTicks_ += realDelta;
    time_ = gameTicks_;
    realTime_ = realTicks_;
  }
  void markSceneLoaded() { sceneLoadedAt_ = time_; }

 private:
  std::int64_t frame_ = 0;
  double delta_ = 0, realDelta_ = 0, gameTicks_ = 0, realTicks_ = 0;
  double time_ = 0, realTime_ = 0, sceneLoadedAt_ = 0;
  double scale_ = 1, nextScale_ = 1;
};

// Waits compare against the clock with this slack, so that 0.1 s at 1/60 s
// ends on frame 6 and not on frame 7 through rounding.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
