// The first-time hands of the real scenes: each shows its gesture on a fresh
// install, moves, keeps away while the finger is down, and goes for good
// once the gesture is done (stored under "Tutorial_" and its name).
#include <gtest/gtest.h>

#include <fstream>

#include "cooking/drag.h"
#include "platform/media/line_renderer.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "tests/cooking/cooking_support.h"

using nlohmann::json;

namespace {

class Hands : public cooking_test::Played {
 protected:
  // The hands in the scene, in tree order.
  std::vector<engine::Object*> hands() { return engine_->findAll("TutorialHand"); }
  engine::Object* hand(std::size_t i = 0) {
    auto all = hands();
    return i < all.size() ? all[i] : nullptr;
  }
  static bool shown(const engine::Object* h) {
    auto* sprite = h ? h->get<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->enabled() && h->activeInHierarchy();
  }
  int stored(const std::string& gesture) { return engine_->prefs().get("Tutorial_" + gesture); }
  void tap(engine::Vec3 at) { send({{"cmd", "tap"}, {"x", at.x}, {"y", at.y}}); }
  // The hand moves while it shows.
  void expectMoving(engine::Object* h, const char* where) {
    ASSERT_TRUE(shown(h)) << where;
    engine::Vec3 a = h->position(), sa = h->localScale();
    run(0.4);
    engine::Vec3 b = h->position(), sb = h->localScale();
    EXPECT_TRUE(!cooking_test::near(a, b, 1e-3f) || !cooking_test::near(sa, sb, 1e-3f))
        << where << " stands still";
  }
};

}  // namespace

TEST_F(Hands, TheKnifeHandShowsUntilTheFirstCutAndNeverAgain) {
  open("cutting_br");
  setState("pato", "Mumbai");
  run(1.0);
  ASSERT_EQ(hands().size(), 1u);
  EXPECT_FALSE(shown(hand())) << "not before the onion is on the board";
  run(0.8);
  expectMoving(hand(), "cutting_br");
  // While a finger is down the hand keeps away.
  send({{"cmd", "pointer"}, {"action", "down"}, {"x", -7}, {"y", 3}});
  step(2);
  EXPECT_FALSE(shown(hand()));
  send({{"cmd", "pointer"}, {"action", "up"}, {"x", -7}, {"y", 3}});
  step(2);
  EXPECT_TRUE(shown(hand()));

  // The cut: the knife's tip dragged over the onion's first slice.
  engine::Vec3 knife = position("knif"), slice = position("on7");
  engine::Vec3 grip = knife + engine::Vec3{0, 0.8f, 0};
  send({{"cmd", "drag"}, {"from", {grip.x, grip.y}}, {"to", {slice.x, slice.y + 0.8f}}, {"frames", 8}});
  step();
  EXPECT_EQ(stored("Knife"), 1);
  EXPECT_TRUE(hands().empty()) << "gone after the gesture";

  // The next board, on the same install: no hand at all.
  const int knifeDone = stored("Knife");
  open("cutting_br");
  engine_->prefs().set("Tutorial_Knife", knifeDone);
  run(2);
  EXPECT_TRUE(hands().empty());
}

TEST_F(Hands, ThePanShowsThePourAndThenTheStirOneAtATime) {
  open("Mixing");
  run(0.5);
  ASSERT_EQ(hands().size(), 2u);
  EXPECT_FALSE(shown(hand(0))) << "the oil is not in view yet";
  EXPECT_FALSE(shown(hand(1)));
  click("b2");  // the stove: the pan and the oil come in
  run(3.5);
  expectMoving(hand(0), "the pour");
  EXPECT_FALSE(shown(hand(1))) << "the stir waits for the pour";

  engine::Vec3 oil = position("oil"), pan = position("pan");
  send({{"cmd", "drag"}, {"from", {oil.x, oil.y}}, {"to", {pan.x, pan.y + 0.2f}}, {"frames", 12}});
  step();
  EXPECT_EQ(stored("Pour"), 1);
  ASSERT_EQ(hands().size(), 1u) << "the pour's hand went";
  EXPECT_FALSE(shown(hand())) << "the spoon is not in view yet";

  // The spoon brought in (its group), the stir's hand shows it into the pan.
  engine_->system<engine::Tweens>()->startGroup("11");
  run(5.5);
  expectMoving(hand(), "the stir");
  engine::Vec3 spoon = position("Spoon");
  send({{"cmd", "pointer"}, {"action", "down"}, {"x", spoon.x}, {"y", spoon.y}});
  step();
  send({{"cmd", "pointer"}, {"action", "move"}, {"x", 0.5f}, {"y", spoon.y}});
  for (int f = 0; f < 60 * 20 && engine_->find("Spoon")->get<game::Drag>(); ++f) step();
  send({{"cmd", "pointer"}, {"action", "up"}, {"x", 0.5f}, {"y", spoon.y}});
  step();
  EXPECT_EQ(engine_->find("Spoon")->get<game::Drag>(), nullptr) << "the stir finished";
  EXPECT_EQ(stored("Stir"), 1);
  EXPECT_TRUE(hands().empty());
}

TEST_F(Hands, TheServingHandPointsAtACardUntilAChoiceIsTapped) {
  open("Toping_br");
  run(2.6);
  ASSERT_EQ(hands().size(), 1u);
  EXPECT_FALSE(shown(hand())) << "not while the list runs past";
  run(0.5);
  expectMoving(hand(), "serving");
  click("plate_2");
  step();
  EXPECT_EQ(stored("Choice"), 1);
  EXPECT_TRUE(hands().empty());
}

TEST_F(Hands, EatingShowsTheBiteThenTheDrinkAndASecondMealNeither) {
  open("Toping_br");
  for (const char* op : {"Plate_change", "sauce_change", "juice_change"})
    engine_->dispatch([&] { engine_->find("Serving")->invoke(op, 0); });
  run(1.5);
  click("next");
  send({{"cmd", "until"}, {"scene", "Eating"}, {"timeout", 2}});
  ASSERT_EQ(hands().size(), 2u);
  run(1.1);
  expectMoving(hand(0), "the bite");
  EXPECT_FALSE(shown(hand(1))) << "the drink waits for the first bite";
  EXPECT_LT(std::abs(hand(0)->position().x - position("biryani").x), 1.2f) << "on the dish";

  tap({0.3f, 0.2f, 0});
  EXPECT_EQ(stored("Bite"), 1);
  ASSERT_EQ(hands().size(), 1u);
  run(0.2);
  expectMoving(hand(), "the drink");
  engine::Vec3 juice = position("juice");
  EXPECT_LT(std::abs(hand()->position().x - juice.x), 0.6f) << "on the juice";

  send({{"cmd", "pointer"}, {"action", "down"}, {"x", juice.x}, {"y", juice.y + 0.8f}});
  run(0.5);
  send({{"cmd", "pointer"}, {"action", "up"}, {"x", juice.x}, {"y", juice.y + 0.8f}});
  step();
  EXPECT_EQ(stored("Drink"), 1);
  EXPECT_TRUE(hands().empty());
  EXPECT_TRUE(events("warning").empty());

  // Another meal on the same install: restarted from the pause panel, no hands.
  click("Paused_Menu");
  run(1.1);
  click("P_Restart");
  run(2.5);
  ASSERT_EQ(engine_->sceneName(), "Eating");
  EXPECT_TRUE(hands().empty());
}

TEST_F(Hands, LevelOneShowsALineUntilTheFirstLineIsDrawn) {
  open("1");
  run(1);
  ASSERT_EQ(hands().size(), 1u);
  expectMoving(hand(), "level 1");
  // From under the tap towards the glass, drawing the line as it goes.
  EXPECT_LT(hand()->position().x, position("Glass").x);
  bool drew = false;
  for (int f = 0; f < 150 && !drew; ++f) {
    step();
    auto* trail = hand()->get<engine::LineRenderer>();
    ASSERT_NE(trail, nullptr);
    if (trail->positionCount() == 2) {
      drew = true;
      EXPECT_LT(trail->position(0).x, trail->position(1).x) << "towards the glass";
      EXPECT_GT(trail->position(0).y, trail->position(1).y);
      EXPECT_LT(trail->position(0).y, position("Tap1").y) << "from under the tap";
    }
  }
  EXPECT_TRUE(drew);
  std::ifstream solution(std::string(BIRYANI_SOURCE_DIR) + "/scenes/solutions/1.jsonl");
  std::string line;
  std::getline(solution, line);  // the header
  while (std::getline(solution, line))
    if (!line.empty()) send(json::parse(line));
  run(1.5);
  EXPECT_EQ(stored("Line"), 1);
  EXPECT_TRUE(hands().empty());

  open("1");
  engine_->prefs().set("Tutorial_Line", 1);
  run(1);
  EXPECT_TRUE(hands().empty()) << "the next time it is not shown";
}
