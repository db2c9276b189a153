// Turns the real time between displayed frames into whole simulation ticks.
//
// The game always advances in ticks of one fixed length, so the same input
// gives the same game at 30, 60 or 144 frames a second. Each displayed
// frame adds its real length to an accumulator and runs the ticks it holds;
// past maxTicks a frame drops the rest, so after a stall the game runs
// slower for a moment instead of spiralling into ever longer frames.
#pragma once

namespace engine {

class TickPacer {
 public:
  static constexpr int kMaxTicks = 5;

  explicit TickPacer(double tick, int maxTicks = kMaxTicks) : tick_(tick), maxTicks_(maxTicks) {}

  // The ticks to run for a displayed frame that took realSeconds (a
  // negative or not-a-number clock step counts as 0), from 0 to maxTicks.
  int ticksFor(double realSeconds);

  double tick() const { return tick_; }
  double carried() const { return accumulator_; }  // real time owed to the next frame

 private:
  double tick_;
  int maxTicks_;
  double accumulator_ = 0;
};

}  // namespace engine
