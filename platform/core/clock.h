// The clocks a frame sees. They are sampled once, at the start of each
// frame, so every handler of one frame reads the same values.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  double time() const { return time_; }  // game seconds since start
  double timeSinceSceneLoad() const { return time_ - sceneLoadedAt_; }
  float deltaTime() const { return static_cast<float>(delta_); }
  double realTime() const { return realTime_; }  // real seconds since start
  std::int64_t frame() const { return frame_; }  // frames run so far

  // Advances by one frame. Headless runs pass the same fixed step for both,
  // so a real-time wait is as exact as a game-time one.
  void advance(double gameDelta, double realDelta) {
    ++frame_;
    delta_ = gameDelta;
    gameTicks_ += gameDelta;
    realTicks_ += realDelta;
    time_ = gameTicks_;
    realTime_ = realTicks_;
  }
  void markSceneLoaded() { sceneLoadedAt_ = time_; }

 private:
  std::int64_t frame_ = 0;
  double delta_ = 0, gameTicks_ = 0, realTicks_ = 0;
  double time_ = 0, realTime_ = 0, sceneLoadedAt_ = 0;
};

// Waits compare against the clock with this slack, so that 0.1 s at 1/60 s
// ends on frame 6 and not on frame 7 through rounding.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
