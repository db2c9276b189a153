// The glass goal in a real level: counting, the faces, the restart when the
// flow dies out, the star award from the ink left, the stored entries and
// the level-complete panel. Drops are put straight into the glass.
#include <gtest/gtest.h>

#include "platform/physics/rigid_body_2d.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/graphics.h"
#include "puzzle/glass.h"
#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;
using testing_support::eventsOf;

namespace {

// Drops into the glass, one a frame, each with the given velocity.
void pour(puzzle_test::Game& g, int count, engine::Vec2 velocity = {0, 0}) {
  // Drops are placed relative to the trigger, so the helper works wherever a level puts its glass.
  engine::Vec3 mouth = g.engine->find("GlassTrigger")->position();
  for (int i = 0; i < count; ++i) {
    engine::Object* o = g.engine->copyTemplate("DynamicParticle");
    // The drops cycle through five columns: i % 5 - 2 runs from -2 to 2, giving offsets from -0.6
    // to 0.6. Drop 0 lands at -0.6, drop 4 at 0.6 and drop 5 at -0.6 again, so two drops share a
    // starting point only five frames apart.
    o->setPosition({mouth.x + 0.3f * static_cast<float>(i % 5 - 2), mouth.y + 0.35f, 0});
    o->get<engine::RigidBody2D>()->setVelocity(velocity);
    g.step();
  }
  // The last drop needs frames of its own to be counted, since callers compare the count exactly
  // right after pouring.
  g.step(2);
}

std::string face(puzzle_test::Game& g) {
  return g.engine->find("GlassFace")->get<engine::SpriteRenderer>()->sprite.path;
}

int counted(puzzle_test::Game& g) { return g.engine->find("GlassTrigger")->get<game::GlassFill>()->trigCont; }

}  // namespace

TEST(Glass, CountedDropsAreRetaggedSlowedAndChangeTheFaceOnce) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  EXPECT_EQ(face(g), "art/puzzle/glass_calm.svg");
  // A crate dropped into the glass is not counted.
  engine::Object* crate = g.engine->copyTemplate("DynamicParticle");
  // The crate is an ordinary drop in everything but its tag, which shows that the tag decides what
  // counts.
  crate->setTag("Untagged");
  crate->setPosition(g.engine->find("GlassTrigger")->position());
  g.step(3);
  EXPECT_EQ(counted(g), 0);
  EXPECT_EQ(face(g), "art/puzzle/glass_calm.svg");

  engine::Object* first = g.engine->copyTemplate("DynamicParticle");
  first->setPosition(g.engine->find("GlassTrigger")->position() + engine::Vec3{0, 0.35f, 0});
  // The fast fall makes the slowing measurable. The wait below ends at the first count or after 30
  // frames, so a missed drop fails the test and does not hang it.
  first->get<engine::RigidBody2D>()->setVelocity({0, -8});
  int frames = 0;
  while (counted(g) == 0 && frames++ < 30) g.step();
  ASSERT_EQ(counted(g), 1);
  EXPECT_EQ(first->tag(), "InGlassWater");
  EXPECT_EQ(g.logCount("InGlassWater"), 1);
  EXPECT_FLOAT_EQ(first->get<engine::RigidBody2D>()->gravityScale(), 0.3f);
  // A fall cut to a quarter is -8 / 4 = -2, and 0.25 more is allowed for gravity. An unslowed drop
  // would still be near -8 and fail.
  EXPECT_GT(first->get<engine::RigidBody2D>()->velocity().y, -8.0f / 4 - 0.25f);
  EXPECT_EQ(face(g), "art/puzzle/glass_surprise.svg");
  pour(g, 5);
  EXPECT_EQ(counted(g), 6);
  // One log line for each counted drop also shows that a drop resting in the trigger is not
  // counted again.
  EXPECT_EQ(g.logCount("InGlassWater"), 6);

  // A counted drop that leaves through the side falls at full gravity again and stays counted.
  first->setPosition(g.engine->find("GlassOutRight")->position());
  g.step(3);
  EXPECT_FLOAT_EQ(first->get<engine::RigidBody2D>()->gravityScale(), 1);
  EXPECT_EQ(counted(g), 6);
}

TEST(Glass, FiveSecondsAfterTheLastCountedDropItSaysOutOfWaterThenRestarts) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  pour(g, 70);
  ASSERT_EQ(counted(g), 70);
  double last = -1;
  for (auto& e : eventsOf(*g.engine, "log"))
    if (e.fields["text"] == "InGlassWater") last = e.time;
  engine::Object* notice = g.engine->find("OutOfWater");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->activeInHierarchy());
  g.run(4.9);
  EXPECT_EQ(g.logCount("Out of water!"), 0);
  g.run(0.2);
  EXPECT_EQ(g.logCount("Out of water!"), 1);
  EXPECT_TRUE(notice->activeInHierarchy());
  EXPECT_EQ(g.engine->find("OutOfWaterText")->get<engine::Text>()->text, "Out of water!");
  g.run(1.3);
  EXPECT_EQ(eventsOf(*g.engine, "scene-start").size(), 1u) << "the notice shows before the restart";
  g.run(0.3);
  auto starts = eventsOf(*g.engine, "scene-start");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].fields["scene"], "1");
  EXPECT_NEAR(starts[1].time - last, 5.0 + game::GlassFill::kNoticeSeconds, 2.0 / 60 + 1e-6);
  EXPECT_FALSE(g.engine->find("OutOfWater")->activeSelf()) << "the restarted level starts without the notice";
  // Nothing is stored but that level 1's first-time hand has been seen through.
  auto stored = g.engine->prefs().values();
  stored.erase("Tutorial_Line");
  EXPECT_TRUE(stored.empty());
}

TEST(Glass, TheSeventyFirstDropAwardsStarsFromTheInkLeft) {
  struct Case {
    // The cases sit on both sides of each limit, and the limits themselves belong to the lower
    // award: 0.76 gives three stars but 0.75 only two, and 0.25 gives none.
    double ink;
    int stars;
  } cases[] = {{1.0, 3}, {0.76, 3}, {0.75, 2}, {0.51, 2}, {0.50, 1}, {0.26, 1}, {0.25, 0}, {0.0, 0}};
  for (const Case& c : cases) {
    auto g = puzzle_test::openLevel("1");
    g.step();
    // Setting the bar directly replaces drawing lines to use up ink.
    json set = g.send({{"cmd", "slider"}, {"name", "PenBar"}, {"value", c.ink}});
    EXPECT_NEAR(set["value"].get<double>(), c.ink, 1e-6);
    pour(g, 71);
    ASSERT_EQ(counted(g), 71) << c.ink;
    std::string won = std::to_string(c.stars) + "star";
    EXPECT_EQ(g.logCount(won), 1) << c.ink;
    EXPECT_EQ(face(g), "art/puzzle/glass_happy.svg");
    EXPECT_EQ(testing_support::eventsOf(*g.engine, "emitter").size(), 3u);
    bool camera = false;
    for (auto& s : eventsOf(*g.engine, "sound")) camera = camera || s.fields["object"] == "Main Camera";
    EXPECT_TRUE(camera);
    // The panel is still hidden when the award is logged. It opens, and the entries are checked,
    // only after the run below.
    EXPECT_FALSE(g.engine->find("LevComp")->activeSelf());

    g.run(2.0);
    // Two kinds of key are written: the build index as a plain number for the level, and "Star"
    // with the level's name for its stars.
    EXPECT_EQ(g.engine->prefs().get("10"), 1) << "level 1 sits at build index 10";
    EXPECT_EQ(g.engine->prefs().get("Star1"), c.stars);
    engine::Object* panel = g.engine->find("LevComp");
    EXPECT_TRUE(panel->activeSelf());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(panel->child(static_cast<std::size_t>(i))->activeSelf(), i < c.stars)
          << c.ink << " star " << i;
    EXPECT_EQ(eventsOf(*g.engine, "scene-start").size(), 1u) << "the win cancels the restart";
  }
}

// The HUD and the award draw their lines one percent apart on purpose: won
// with the pen at exactly 75, 50 or 25 %, the HUD still shows a star the win
// does not give.
TEST(Glass, AtExactlyAThresholdTheHudShowsOneStarMoreThanTheWinAwards) {
  struct Case {
    double ink;  // a tenth of a unit of stroke takes it down to the threshold
    const char* percent;
    int hud, won;
  } cases[] = {{0.755, "75 %", 3, 2}, {0.505, "50 %", 2, 1}, {0.255, "25 %", 1, 0}};
  for (const Case& c : cases) {
    auto g = puzzle_test::openLevel("1");
    g.step();
    g.send({{"cmd", "slider"}, {"name", "PenBar"}, {"value", c.ink}});
    // Held, so the level stays frozen and the ink stays where the stroke left it.
    g.send({{"cmd", "pointer"}, {"action", "down"}, {"x", -8.0}, {"y", 3.0}});
    g.step(2);
    g.send({{"cmd", "pointer"}, {"action", "move"}, {"x", -7.9}, {"y", 3.0}});
    g.step();
    ASSERT_EQ(g.engine->find("PenPercent")->get<engine::Text>()->text, c.percent);
    pour(g, 71);
    ASSERT_EQ(counted(g), 71) << c.percent;
    int hud = 0;
    for (const char* star : {"HudStar1", "HudStar2", "HudStar3"}) hud += g.engine->find(star)->activeSelf();
    EXPECT_EQ(hud, c.hud) << c.percent;
    EXPECT_EQ(g.logCount(std::to_string(c.won) + "star"), 1) << c.percent;
  }
}

TEST(Glass, LaterDropsAreCountedAndLoggedOnly) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  // A better result is stored first, so the final check can tell an overwrite from a kept maximum.
  g.engine->prefs().set("Star1", 3);
  g.send({{"cmd", "slider"}, {"name", "PenBar"}, {"value", 0.3}});
  pour(g, 111);
  EXPECT_EQ(counted(g), 111);
  EXPECT_EQ(g.logCount("1star"), 1);
  // Drops 91 to 111 each log the line, which makes 21.
  EXPECT_EQ(g.logCount("two star"), 111 - 90);
  EXPECT_EQ(g.logCount("three star"), 1);
  g.run(2.5);
  EXPECT_EQ(g.engine->prefs().get("Star1"), 1) << "a lower award overwrites a higher one";
}

TEST(Glass, AGlassWithoutAFaceWarnsOnceAndStillWins) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  engine::Object* faceObject = g.engine->find("GlassFace");
  // Only the renderer goes and the object stays, so the glass still finds its face object but
  // nothing to draw on. The frame after it lets the removal take effect before pouring.
  g.engine->destroy(*faceObject->get<engine::SpriteRenderer>());
  g.step();
  pour(g, 71);
  EXPECT_EQ(g.logCount("3star"), 1);
  int faceWarnings = 0;
  for (auto& w : eventsOf(*g.engine, "warning"))
    faceWarnings += w.fields["text"].get<std::string>().find("face") != std::string::npos;
  // The face would change twice here, at the first drop and at the win, yet there is only one
  // warning.
  EXPECT_EQ(faceWarnings, 1);
  g.run(2.0);
  EXPECT_TRUE(g.engine->find("LevComp")->activeSelf());
}
