/*
 * Sends game moments through engine::vibrate and compares what the motor callback receives with
 * what is traced. A set preference is stored before the first moment, and each case has an engine
 * of its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/trace_event.h"
#include "platform/haptics/haptics.h"
#include "tests/support/scene_folder.h"

using testing_support::eventsOf;
using testing_support::makeEngine;
using testing_support::SceneFolder;

TEST(Haptics, ThePreferenceTurnsTheMotorAndTheTraceOnAndOff) {
  struct Case {
    std::optional<int> vibration;  // unset: a fresh store
    bool shakes;
  };
  // Only a stored 0 silences the motor. An unset preference and a 2 both count as on.
  for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, true}}) {
    SceneFolder folder;
    auto e = makeEngine(folder);
    if (c.vibration) e->prefs().set("Vibration", *c.vibration);
    std::vector<int> felt;
    e->system<engine::Haptics>()->setMotor(
        [&](const engine::HapticPulse& p) { felt.push_back(p.milliseconds); });
    for (engine::Haptic moment :
         {engine::Haptic::Cut, engine::Haptic::Pour, engine::Haptic::Bite, engine::Haptic::LevelWon})
      engine::vibrate(*e, moment);

    auto traced = eventsOf(*e, "vibrate");
    if (!c.shakes) {
      EXPECT_TRUE(felt.empty());
      // Switched off, the moment leaves no trace either, so an empty trace does not mean that
      // nothing happened.
      EXPECT_TRUE(traced.empty());
      continue;
    }
    ASSERT_EQ(felt.size(), 4u);
    ASSERT_EQ(traced.size(), 4u);
    // In the order of the moments sent above, since the loop pairs them by index.
    const char* names[] = {"cut", "pour", "bite", "level-won"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(traced[i].fields["moment"], names[i]);
      EXPECT_EQ(traced[i].fields["ms"], felt[i]);
      EXPECT_GT(felt[i], 0);
      EXPECT_LE(felt[i], 100);  // a pulse, not a buzz
    }
  }
}

TEST(Haptics, WithoutAMotorTheMomentIsTracedAndNothingElseHappens) {
  SceneFolder folder;
  auto e = makeEngine(folder);
  // No setMotor call comes before this, so the trace cannot depend on a motor being there.
  engine::vibrate(*e, engine::Haptic::Bite);
  auto traced = eventsOf(*e, "vibrate");
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0].fields["moment"], "bite");
}
