// The display's frame times turned into whole ticks: the same game time at
// any display rate, and never a burst after a stall.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/tick_pacer.h"

namespace {

constexpr double kTick = 1.0 / 60;

// Feeds equal frames to one pacer, which carries the unused part of a tick over: at 144 Hz, 1440
// frames of 1/144 s add up to 600 ticks although a single frame is shorter than one.
int ticksOver(double displayHz, double seconds) {
  engine::TickPacer pacer(kTick);
  int ticks = 0;
  int frames = static_cast<int>(std::lround(seconds * displayHz));
  for (int i = 0; i < frames; ++i) ticks += pacer.ticksFor(1.0 / displayHz);
  return ticks;
}

TEST(TickPacer, EveryDisplayRateRunsTheSameTicksPerSecond) {
  for (double hz : {30.0, 42.0, 60.0, 120.0, 144.0}) {
    SCOPED_TRACE(hz);
    // One tick either way is allowed because summed fractions may fall just short of the last
    // tick.
    EXPECT_NEAR(ticksOver(hz, 10), 600, 1);
  }
}

TEST(TickPacer, AnyFrameLengthRunsZeroToFiveTicks) {
  struct Case {
    double seconds;
    int ticks;
  } cases[] = {
      {0, 0},
      {-1, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 5},
      {kTick / 2, 0},
      {kTick, 1},
      {3 * kTick, 3},
      {5.0, 5},
      {1e300, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // A new pacer for each case, so no remainder from the one before can add a tick.
    engine::TickPacer pacer(kTick);
    EXPECT_EQ(pacer.ticksFor(c.seconds), c.ticks);
    // Holds after 1e300 seconds too: the excess is thrown away, not stored.
    EXPECT_LT(pacer.carried(), kTick);
  }
}

TEST(TickPacer, AStallIsDroppedNotRepaid) {
  engine::TickPacer pacer(kTick);
  // Two seconds are 120 ticks; 5 run and the other 115 are dropped.
  EXPECT_EQ(pacer.ticksFor(2.0), 5);
  EXPECT_EQ(pacer.ticksFor(kTick), 1);  // back to one a frame at once
}

TEST(TimeScale, ZeroStandsGameTimeStillWhileRealTimeRuns) {
  engine::Engine e;
  e.step();
  e.clock().setTimeScale(0);
  EXPECT_FALSE(e.clock().paused());  // from the next frame on
  for (int i = 0; i < 60; ++i) e.step();
  EXPECT_TRUE(e.clock().paused());
  // Just the first step advanced game time; real time counted that one and the 60 paused ones.
  EXPECT_NEAR(e.clock().time(), kTick, 1e-9);
  EXPECT_NEAR(e.clock().realTime(), 61 * kTick, 1e-9);
  EXPECT_EQ(e.clock().deltaTime(), 0.0f);
  EXPECT_NEAR(e.clock().realDeltaTime(), kTick, 1e-7);
  e.clock().setTimeScale(1);
  e.step();
  EXPECT_NEAR(e.clock().time(), 2 * kTick, 1e-9);
}

}  // namespace
