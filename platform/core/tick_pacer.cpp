#include "platform/core/tick_pacer.h"

#include <cmath>

namespace engine {

int TickPacer::ticksFor(double realSeconds) {
  if (!(realSeconds > 0) || !(tick_ > 0)) return 0;  // also not-a-number
  accumulator_ += realSeconds;
  // A hair under a whole tick counts as one: frame times measured at 60 Hz
  // for a 1/60 s tick wobble around it.
  constexpr double kSlack = 1e-4;
  double whole = std::floor(accumulator_ / tick_ + kSlack);
  int ticks = whole > maxTicks_ ? maxTicks_ : static_cast<int>(whole);
  accumulator_ -= ticks * tick_;
  if (accumulator_ >= tick_) accumulator_ = 0;  // the rest of a stall is dropped
  if (accumulator_ < 0) accumulator_ = 0;       // the slack
  return ticks;
}

}  // namespace engine
