// A level holds at most LiveDrops::cap() live drops: a tap that would pour
// more closes, and the level says so once, naming the cap. The drops stay
// DynamicParticle objects that the driver's stats count.
#include <gtest/gtest.h>

#include "platform/driver/stats.h"
#include "puzzle/live_drops.h"
#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

namespace {

using testing_support::eventsOf;

int liveDrops(puzzle_test::Game& g) {
  nlohmann::json stats = g.send({{"cmd", "stats"}});
  return stats["components"].value("DynamicParticle", 0);
}

TEST(DropCap, ALevelHoldsAtMostTheCapAndSaysSoOnce) {
  EXPECT_EQ(game::LiveDrops::kCap, 2000);
  auto g = puzzle_test::openLevel("6");  // two taps: 240 drops uncapped
  engine::addStatsCommand(*g.driver, nullptr);
  game::LiveDrops& drops = game::LiveDrops::of(*g.engine);
  drops.setCap(100);
  g.step(2);
  g.send({{"cmd", "tap"}, {"x", 7.5}, {"y", -4.0}});  // a dot: no line, the taps open
  g.run(3);
  EXPECT_EQ(liveDrops(g), 100);
  EXPECT_EQ(drops.count(), 100);
  int capWarnings = 0;
  for (auto& w : eventsOf(*g.engine, "warning"))
    if (w.fields["text"].get<std::string>().find("holds 100 drops") != std::string::npos) ++capWarnings;
  EXPECT_EQ(capWarnings, 1);
  for (engine::Object* tap : g.engine->findWithTag("Interactive"))
    EXPECT_FALSE(g.component(tap->name(), "ParticleGenerator")["enabled"].get<bool>()) << tap->name();

  // Reloaded, the level starts with no drops and may warn again.
  g.send({{"cmd", "call"}, {"name", "GlassTrigger"}, {"op", "Check"}});
  g.step(2);
  EXPECT_EQ(drops.count(), 0);
  EXPECT_EQ(liveDrops(g), 0);
}

}  // namespace
