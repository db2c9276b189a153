// A level names its idea under its caption, and its world has edges: what
// crosses them is destroyed at once and without a word, drops, crates and
// drawn lines alike (a line by where its segments are, not its own origin).
#include <gtest/gtest.h>

#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/graphics.h"
#include "puzzle/level_rules.h"
#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

namespace {

using testing_support::eventsOf;

int drops(puzzle_test::Game& g) { return static_cast<int>(g.engine->findWithTag("DynamicParticle").size()); }

TEST(LevelRules, TheIdeaShowsUnderTheCaption) {
  auto g = puzzle_test::openLevel("6");
  g.step();
  EXPECT_EQ(g.engine->find("IdeaCaption")->get<engine::Text>()->text, "hang the line on a peg");
}

TEST(LevelRules, BodiesPastTheSidesOrBelowTheFloorGoQuietly) {
  auto g = puzzle_test::openLevel("1");
  g.step();
  struct Case {
    engine::Vec2 at, velocity;
    bool stays;
  } cases[] = {
      {{0, 2}, {0, 0}, true},           // falls onto the ground
      {{9.8f, 0}, {30, 0}, false},      // thrown past the right side
      {{-9.8f, 0}, {-30, 0}, false},    // and the left
      {{9.5f, -4.5f}, {0, -5}, false},  // off the ground's end, below the floor
  };
  for (const Case& c : cases) {
    int before = drops(g);
    engine::Object* drop = g.engine->copyTemplate("DynamicParticle");
    drop->setPosition({c.at.x, c.at.y, 0});
    drop->get<engine::RigidBody2D>()->setVelocity(c.velocity);
    g.run(1.5);
    EXPECT_EQ(drops(g), c.stays ? before + 1 : before) << c.at.x << "," << c.at.y;
  }
  EXPECT_TRUE(eventsOf(*g.engine, "warning").empty());
}

TEST(LevelRules, ALineGoesByItsSegmentsNotItsOrigin) {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  // Drawn far from the origin and fallen past the ground's right end.
  g.stroke({{8.4f, 1.0f}, {9.4f, 1.0f}});
  engine::Object* line = g.engine->find("Line");
  ASSERT_NE(line, nullptr);
  g.run(0.2);
  ASSERT_NE(g.engine->find("Line"), nullptr) << "a line over the ground stays, wherever its origin is";
  line->get<engine::RigidBody2D>()->setVelocity({20, 0});
  g.run(1.0);
  EXPECT_EQ(g.engine->find("Line"), nullptr);
  EXPECT_TRUE(eventsOf(*g.engine, "warning").empty());
}

}  // namespace
