// "Eating" played through the driver: bites and their marks, bite masks
// held back only under the rating call-out, the first meal eaten to an empty
// plate, the dish's reach, dipping into the sauce, drinking by holding the
// juice (mouse and touch), a restart that serves the meal afresh, the rating
// call-out across runs, the cursor, and the scene with nothing carried in.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "navigation/game_manager1.h"
#include "tests/cooking/cooking_support.h"
#include "tests/cooking/table_play.h"

using game::GameManager1;
using nlohmann::json;

namespace {

// Used as the unit of tolerance when the emptying of the glass is timed.
constexpr double kFrame = 1.0 / 60.0;

class Eating : public table_test::TablePlay {
 public:
  // Marks are children of "emp1", the newest last, which is why tests compare the last entry with
  // the latest tap. Children already destroyed are left out.
  std::vector<engine::Vec3> marks() {
    std::vector<engine::Vec3> out;
    for (auto& child : object("emp1").children())
      if (child->alive()) out.push_back(child->position());
    return out;
  }
  int masks() { return static_cast<int>(engine_->findAll("DepthMask").size()) - 1; }  // less the original
  std::vector<std::string> logs() {
    std::vector<std::string> out;
    for (auto& e : events("log")) out.push_back(e.fields["text"]);
    return out;
  }
  float juiceLevel() { return object("juice").localScale().y; }
  bool cursorShown() { return send({{"cmd", "cursor"}})["visible"].get<bool>(); }
};

// Points on the dish (its picture is 3.7 by 2.87 units at the origin), clear
// of the bowl and the glass.
const engine::Vec2 kOnTheDish[] = {{-1.5f, 1.2f},  {-0.9f, 0.3f}, {0, 1.1f},    {0.6f, -0.4f},  {1.3f, 1.4f},
                                   {-1.2f, -0.8f}, {0.2f, 0.1f},  {1.7f, 0.6f}, {-0.3f, -1.2f}, {0.9f, 0.9f},
                                   {-1.8f, 0.2f},  {0.4f, -0.9f}, {-0.6f, 0.7f}};
// Half of the picture's 3.7 by 2.87 units. Tests add or take away 0.1 to land just outside or just
// inside the edge.
constexpr float kDishHalfWidth = 1.85f, kDishHalfHeight = 1.435f;

// Twelve bites spread over the dish as a player eats it: four columns, three rows.
std::vector<engine::Vec2> spreadBites() {
  std::vector<engine::Vec2> at;
  // Each bite sits in the middle of its cell. A column is 3.7 / 4 = 0.925 wide, so the first
  // centre is -1.85 + 0.4625 = -1.3875; a row is 2.87 / 3, about 0.957, high.
  for (float y : {0.957f, 0.f, -0.957f})
    for (float x : {-1.3875f, -0.4625f, 0.4625f, 1.3875f}) at.push_back({x, y});
  return at;
}

}  // namespace

TEST_F(Eating, TheTwelfthBiteStartsGroupOneAndEveryBiteMarksAndSounds) {
  open("Toping_br");
  serveAndEat();
  // Thirteen bites, one more than group "1" needs, to show that it starts at the twelfth and is
  // not started again by the next.
  for (int i = 0; i < 13; ++i) {
    tap(kOnTheDish[i].x, kOnTheDish[i].y);
    EXPECT_EQ(count("log", "text", "eating "), i + 1);
    EXPECT_EQ(count("group", "id", "1"), i + 1 >= 12 ? 1 : 0) << "after bite " << i + 1;
    std::vector<engine::Vec3> at = marks();
    ASSERT_EQ(at.size(), static_cast<std::size_t>(i) + 1);
    if (i + 1 >= 12) continue;  // group "1" gathers the marks up from then on
    EXPECT_NEAR(at.back().x, kOnTheDish[i].x, 1e-3) << i;
    EXPECT_NEAR(at.back().y, kOnTheDish[i].y, 1e-3) << i;
  }
  EXPECT_EQ(count("sound", "object", "eat"), 13);
  EXPECT_EQ(count("sound", "object", "tasty (1)"), 13);
  EXPECT_FALSE(GameManager1::Instance().b_isRateCall) << "the gate is shut from the start";
  // All the points have both coordinates below 2 in size, so none of the bites falls outside the
  // reach of a mask.
  EXPECT_EQ(masks(), 13) << "but no call-out is on screen: every bite is masked";
  EXPECT_EQ(count("log", "text", "Rect Start"), 13);
  EXPECT_EQ(object("biryani").position(), (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(events("warning").empty());
}

TEST_F(Eating, TheDishTakesNoBiteAtTheServingStation) {
  open("Toping_br");
  run(1.5);  // the bowl and the glass at rest
  // Read only once both have come to rest, because the taps below aim at these positions.
  engine::Vec3 juice = object("juice").position(), sauce = object("sauce").position();
  tap(0.5f, 0.5f);
  tap(-1, 0.2f);
  tap(juice.x, juice.y + 0.8f);
  tap(sauce.x, sauce.y);
  run(0.5);
  EXPECT_EQ(count("log", "text", "eating "), 0);
  EXPECT_EQ(count("log", "text", "drink "), 0);
  EXPECT_TRUE(events("warning").empty());
  // A press on the sauce would hide the cursor, so a visible cursor proves that the press was not
  // taken.
  EXPECT_TRUE(send({{"cmd", "cursor"}})["visible"].get<bool>()) << "the sauce took no press";
}

TEST_F(Eating, TheFirstMealsBitesHideTheDishAndGroupOneLeavesThePlateEmpty) {
  open("Toping_br");
  serveAndEat();
  const std::vector<engine::Vec2> bites = spreadBites();
  for (std::size_t k = 0; k < bites.size(); ++k) {
    // A cell's corner lies about 0.67 from its centre (the root of 0.4625² + 0.4785²). Twelve
    // masks cover the dish only if each one's narrowest radius is larger than that.
    tap(bites[k].x, bites[k].y);
    EXPECT_EQ(masks(), static_cast<int>(k) + 1) << "bite " << k + 1 << " is masked on the first meal";
  }
  EXPECT_EQ(count("group", "id", "1"), 1) << "the twelfth bite starts it";
  // Every point of the dish's picture lies inside a mask's shape (a ragged
  // circle whose narrowest radius is 41 % of its picture's width).
  std::vector<engine::Object*> placed = engine_->findAll("DepthMask");
  // Relies on the original being listed first. Were a placed mask dropped instead, the check below
  // would report a hole that is not there.
  placed.erase(placed.begin());  // the original, out of view
  std::vector<std::pair<engine::Vec2, float>> shapes;
  for (engine::Object* m : placed) {
    engine::Vec3 scale = m->localScale();
    // The narrowest radius makes the check strict, since bulges of the ragged edge do not count.
    // It grows with the mask's scale and is about 0.38 units at scale 1.
    shapes.push_back({{m->position().x, m->position().y}, 0.41f * (100.f / 108.f) * scale.x});
  }
  int uncovered = 0;
  // Samples the picture every 0.05 units, roughly 75 by 58 points, and counts those outside every
  // circle.
  for (float y = -kDishHalfHeight; y <= kDishHalfHeight; y += 0.05f)
    for (float x = -kDishHalfWidth; x <= kDishHalfWidth; x += 0.05f) {
      bool covered = false;
      for (auto& [at, r] : shapes) covered = covered || std::hypot(x - at.x, y - at.y) < r;
      uncovered += !covered;
    }
  EXPECT_EQ(uncovered, 0) << "the bites have hidden the whole dish";

  // Group "1" clears whatever is left: the dish and the marks on the plate.
  run(0.6);
  EXPECT_EQ(object("biryani").localScale().x, 0);
  EXPECT_EQ(object("biryani").localScale().y, 0);
  // Shrinking the parent to nothing takes the marks with it, so they need not be destroyed one by
  // one.
  EXPECT_EQ(object("emp1").localScale().x, 0);
  EXPECT_TRUE(object("plate").activeInHierarchy()) << "the plate stays, empty";
  tap(0.2f, 0.1f);
  EXPECT_EQ(count("log", "text", "eating "), 12) << "nothing is left to bite";
  EXPECT_TRUE(events("warning").empty());
}

TEST_F(Eating, TapsOnTheTableOffTheDishTakeNoBite) {
  open("Toping_br");
  serveAndEat();
  // Just off each side of the dish's picture, and further out on the table.
  for (engine::Vec2 p : {engine::Vec2{kDishHalfWidth + 0.1f, 0.3f},
                         {-kDishHalfWidth - 0.1f, 0.3f},
                         {0.3f, kDishHalfHeight + 0.1f},
                         {-0.5f, -kDishHalfHeight - 0.1f},
                         {3.5f, 2.5f},
                         {-3, 3},
                         {0, 3.5f}})
    tap(p.x, p.y);
  // All seven taps lie within the 4-unit reach of a bite, so it is the edge of the dish that turns
  // them away.
  EXPECT_EQ(count("log", "text", "eating "), 0);
  EXPECT_TRUE(marks().empty());
  EXPECT_EQ(masks(), 0);
  // At x 1.75 this one must count; otherwise the zeros above could just mean that the scene takes
  // no taps.
  tap(kDishHalfWidth - 0.1f, 0.3f);
  EXPECT_EQ(count("log", "text", "eating "), 1) << "just inside the dish is a bite";
}

TEST_F(Eating, MasksOnlyInsideTwoUnitsAndNeverUnderTheCallOut) {
  open("Toping_br");
  // Set before the scene is reached, because the request raises the stored count: 1 becomes 2, and
  // an even count shows the call-out.
  engine_->prefs().set("ratecount", 1);  // this visit asks for the second time: the call-out shows
  serveAndEat();
  tap(0.5f, 0.5f);
  EXPECT_EQ(masks(), 1) << "before the call-out";
  // Waits for the call-out's sound rather than a fixed time. The limit of 4 s leaves room for the
  // 3 s before the request.
  send({{"cmd", "until"}, {"trace", "callout.wav"}, {"timeout", 4}});
  step();
  EXPECT_TRUE(object("CallOut").activeInHierarchy());
  tap(0.3f, 0.3f);  // the call-out covers the food and takes the press
  EXPECT_EQ(count("log", "text", "eating "), 1);
  EXPECT_EQ(masks(), 1);

  click("CloseButton");
  run(0.5);
  // Closing the call-out is what opens the gate; it was shut until then.
  ASSERT_TRUE(GameManager1::Instance().b_isRateCall);
  ASSERT_FALSE(object("CallOut").activeInHierarchy());
  // Remembers the length of the log, so that only the lines of the next tap are compared.
  std::size_t before = logs().size();
  tap(1.5f, 1.2f);
  EXPECT_EQ(masks(), 2);
  engine::Object* mask = engine_->findAll("DepthMask").back();
  EXPECT_NEAR(mask->position().x, 1.5f, 1e-3);
  EXPECT_NEAR(mask->position().y, 1.2f, 1e-3);
  // Unlike a bite mark, a mask belongs to no parent, so shrinking "emp1" does not touch it.
  EXPECT_EQ(mask->parent(), nullptr);
  std::vector<std::string> after = logs();
  // The order matters too: the mask is dealt with completely before the bite is logged.
  std::vector<std::string> expected = {"Rect Start", "In To The Rect Start", "Rect End", "eating "};
  EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(before), after.end()), expected);

  // A later request shuts the gate again, but its call-out stays hidden:
  // the bites are still masked.
  invoke("Closing", "RateUsCall");
  run(3.1);
  EXPECT_FALSE(GameManager1::Instance().b_isRateCall);
  EXPECT_FALSE(object("CallOut").activeInHierarchy()) << "the third request stays hidden";
  tap(-0.5f, 0.5f);
  EXPECT_EQ(masks(), 3);
  // Four taps but three lines: the one on the call-out never reached the dish, not even to ask for
  // a mask.
  EXPECT_EQ(count("log", "text", "Rect Start"), 3);
  EXPECT_EQ(count("log", "text", "In To The Rect Start"), 3);
  EXPECT_EQ(count("log", "text", "eating "), 3);
}

TEST_F(Eating, DrinkingDrainsWhileHeldAndGoesOnFromWhereItStopped) {
  // The scene is opened anew for each kind of input, so the second pass starts with a full glass
  // and empty logs.
  for (const bool byTouch : {false, true}) {
    const char* how = byTouch ? "touch" : "mouse";
    open("Toping_br");
    serveAndEat();
    engine::Vec3 juice = object("juice").position();
    float full = juiceLevel();
    auto press = [&](float y) {
      if (byTouch)
        touch("began", juice.x, y);
      else
        pointer("down", juice.x, y);
    };
    auto release = [&](float y) {
      if (byTouch)
        touch("ended", juice.x, y);
      else
        pointer("up", juice.x, y);
    };
    press(juice.y + 0.8f);
    step();
    // Taken after the step that handled the press, so the delay is measured from the moment
    // drinking began.
    const double t0 = now();
    EXPECT_EQ(count("log", "text", "drink "), 1) << how;
    EXPECT_EQ(count("sound", "object", "drink"), 1) << how;
    // The small margin keeps rounding in the clock from adding one more frame, in which the level
    // may already fall.
    while (now() < t0 + 0.2 - 1e-6) {
      EXPECT_FLOAT_EQ(juiceLevel(), full) << how << ": nothing for 0.2 s, at " << now() - t0;
      step();
    }
    run(0.8);
    float held = juiceLevel();
    EXPECT_LT(held, full * 0.9f) << how;
    release(juice.y + 0.8f);
    step();
    EXPECT_EQ(count("sound-stop", "object", "drink"), 1) << how;
    float released = juiceLevel();
    // A drain that went on after the release would show within this second.
    run(1);
    EXPECT_FLOAT_EQ(juiceLevel(), released) << how << ": it stays where it stopped";

    // A second hold, low on what is left, drains it from there to nothing in 3.2 s.
    press(juice.y + 0.2f);
    step();
    const double t1 = now();
    // -1 means not empty yet. Only the first empty frame is recorded, and a glass that never
    // empties fails the check below.
    double emptyAt = -1;
    while (now() < t1 + 3.5) {
      step();
      if (emptyAt < 0 && juiceLevel() <= 0) emptyAt = now() - t1;
    }
    // The 3.2 s include the delay at the start of the hold. Two frames of slack allow for time
    // moving in whole steps.
    EXPECT_NEAR(emptyAt, 3.2, 2 * kFrame) << how;
    release(juice.y + 0.2f);
    step();
    EXPECT_TRUE(events("warning").empty()) << how;
  }
}

TEST_F(Eating, TheCallOutShowsOnEverySecondVisitAcrossRunsWithOneStore) {
  std::string store = (std::filesystem::temp_directory_path() / "biryani_eating_callout.json").string();
  // A file left by an earlier run would shift the count and swap the visits on which the call-out
  // shows.
  std::remove(store.c_str());
  for (int visit = 1; visit <= 2; ++visit) {
    open("Toping_br");
    // The store must be open before Eating is reached, so that the request counts on from the
    // previous visit's value.
    engine_->prefs().open(store, &engine_->log());
    serveAndEat();
    // 2.8 s and then 0.3 s more put one check on each side of the 3 s delay.
    run(2.8);
    EXPECT_FALSE(object("CallOut").activeInHierarchy()) << visit << ": not before 3 s";
    run(0.3);
    EXPECT_EQ(engine_->prefs().get("ratecount"), visit);
    EXPECT_FALSE(GameManager1::Instance().b_isRateCall) << visit;
    bool shown = visit == 2;
    EXPECT_EQ(object("CallOut").activeInHierarchy(), shown) << visit;
    EXPECT_EQ(count("sound", "clip", "sounds/callout.wav"), shown ? 1 : 0) << visit;
    if (shown) {
      // Rating leaves the call-out open, so it still has to be closed. The scene's own "rate"
      // button then opens the same page, which makes two requests in all.
      click("RateButton");
      run(0.5);
      EXPECT_EQ(count("url", "address", "market://details?id=com.example.biryani"), 1);
      click("CloseButton");
      run(0.5);
      EXPECT_TRUE(GameManager1::Instance().b_isRateCall);
      EXPECT_FALSE(object("CallOut").activeInHierarchy());
      click("rate");
      run(0.5);
      EXPECT_EQ(count("url", "address", "market://details?id=com.example.biryani"), 2);
    }
    send({{"cmd", "quit"}});
  }
  std::remove(store.c_str());
}

TEST_F(Eating, StoredCountsAtEitherEndOfTheRangeNeitherOverflowNorShow) {
  struct Case {
    int stored, after;
    bool shown;
  };
  // The count stops at INT_MAX instead of wrapping round, and INT_MAX is odd, so nothing shows.
  // Below zero the same rule holds: -3 becomes -2, which is even and shows; -2 becomes -1, which
  // is odd and does not.
  for (const Case& c : {Case{INT_MAX, INT_MAX, false}, Case{INT_MAX - 1, INT_MAX, false},
                        Case{INT_MIN, INT_MIN + 1, false}, Case{-3, -2, true}, Case{-2, -1, false}}) {
    open("Toping_br");
    engine_->prefs().set("ratecount", c.stored);
    serveAndEat();
    run(3.1);
    EXPECT_EQ(engine_->prefs().get("ratecount"), c.after) << c.stored;
    EXPECT_EQ(object("CallOut").activeInHierarchy(), c.shown) << c.stored;
    EXPECT_TRUE(events("warning").empty()) << c.stored;
  }
}

TEST_F(Eating, WithoutACallOutTheRequestWarns) {
  open("Toping_br");
  serveAndEat();
  // Removed after the scene has started but before its request falls due, so the request finds no
  // call-out.
  engine_->destroy(object("RateUs"));
  run(3.5);  // the scene's own request, 3 s in
  EXPECT_EQ(cooking_test::warnings(*engine_, "RateUSDailouge").size(), 1u);
}

TEST_F(Eating, TheSauceHidesTheCursorTheOthersShowItAndTheNextSceneHasIt) {
  open("Toping_br");
  serveAndEat();
  EXPECT_TRUE(cursorShown());
  engine::Vec3 sauce = object("sauce").position();
  engine::Vec3 juice = object("juice").position();
  // The sauce is tapped before each of the others, so every return of the cursor is the work of
  // the tap just made.
  tap(sauce.x, sauce.y);
  EXPECT_FALSE(cursorShown());
  tap(0.4f, 0.6f);
  EXPECT_TRUE(cursorShown());
  tap(sauce.x, sauce.y);
  EXPECT_FALSE(cursorShown());
  tap(juice.x, juice.y + 0.8f);
  EXPECT_TRUE(cursorShown());
  tap(sauce.x, sauce.y);
  // The scene must be left with the cursor hidden, or the last check would prove nothing.
  ASSERT_FALSE(cursorShown());
  click("home");
  send({{"cmd", "until"}, {"scene", "Loading_br"}, {"timeout", 2}});
  EXPECT_TRUE(cursorShown());
}

TEST_F(Eating, NothingCarriedInWarnsOncePerObjectAndTheButtonsWork) {
  open("Eating");
  run(0.2);
  std::vector<std::string> w = cooking_test::warnings(*engine_, "");
  // Stops here if the number is wrong, because the lines below index into the list. The order
  // juice, sauce, biryani is checked as well.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_NE(w[0].find("\"juice\""), std::string::npos);
  EXPECT_NE(w[1].find("\"sauce\""), std::string::npos);
  EXPECT_NE(w[2].find("\"biryani\""), std::string::npos);
  // A tap on the bare table must pass without a further warning; the count at the end is still
  // three.
  tap(0, 0);
  click("moregames");
  run(0.5);
  EXPECT_EQ(count("url", "address", "market://dev?id=5550000000000000001"), 1);
  click("home");
  send({{"cmd", "until"}, {"scene", "Loading_br"}, {"timeout", 2}});
  EXPECT_EQ(GameManager1::Instance().Scene_name, "Home");
  EXPECT_EQ(cooking_test::warnings(*engine_, "").size(), 3u);
}

TEST_F(Eating, TheSauceAnswersATapWithASoundAndADip) {
  open("Toping_br");
  serveAndEat();
  engine::Vec3 sauce = object("sauce").position();
  const float full = object("sauce").localScale().y;
  float before = full;
  for (int dip = 1; dip <= 3; ++dip) {
    tap(sauce.x, sauce.y);
    run(0.3);
    EXPECT_EQ(count("sound", "object", "dip"), dip);
    float now = object("sauce").localScale().y;
    // Each dip is measured against the one before, and must take off more than a twentieth of what
    // was left.
    EXPECT_LT(now, before * 0.95f) << "dip " << dip << " lowers the sauce";
    before = now;
  }
  // Tapped without a pause between, so a new dip begins before the last has run its time. The
  // sauce must still not sink below its floor.
  for (int dip = 0; dip < 20; ++dip) tap(sauce.x, sauce.y);
  run(0.3);
  EXPECT_GT(object("sauce").localScale().y, full * 0.3f) << "a last spoonful stays";
  EXPECT_EQ(count("log", "text", "eating "), 0) << "the sauce is not the dish";
}

TEST_F(Eating, ARestartFromThePausePanelServesTheMealAfresh) {
  open("Toping_br");
  serveAndEat();
  // Sizes are noted before anything is eaten, as the measure for the meal served after the
  // restart.
  const engine::Vec3 dish = object("biryani").localScale(), sauce = object("sauce").localScale();
  const float full = juiceLevel();
  for (int k = 0; k < 3; ++k) tap(kOnTheDish[k].x, kOnTheDish[k].y);
  engine::Vec3 s = object("sauce").position();
  tap(s.x, s.y);
  engine::Vec3 juice = object("juice").position();
  pointer("down", juice.x, juice.y + 0.8f);
  // A full second of holding, so that the drain is well under way when the scene is restarted.
  run(1);
  pointer("up", juice.x, juice.y + 0.8f);
  step();
  ASSERT_LT(juiceLevel(), full * 0.9f);
  ASSERT_EQ(marks().size(), 3u);

  click("Paused_Menu");
  run(1.1);  // the panel grown
  click("P_Restart");
  run(1.5);
  ASSERT_EQ(engine_->sceneName(), "Eating");
  // The scene name alone would be the same without a restart; the second start event proves that
  // one took place.
  EXPECT_EQ(count("scene-start", "scene", "Eating"), 2);
  EXPECT_TRUE(marks().empty());
  EXPECT_EQ(masks(), 0);
  EXPECT_FLOAT_EQ(juiceLevel(), full) << "the juice is full again";
  EXPECT_EQ(object("biryani").localScale(), dish);
  EXPECT_EQ(object("sauce").localScale(), sauce);
  run(1);
  EXPECT_FLOAT_EQ(juiceLevel(), full) << "the old drain does not go on";
  // The count starts again: the twelfth bite of this meal, not the ninth, finishes it.
  for (int k = 0; k < 11; ++k) tap(kOnTheDish[k].x, kOnTheDish[k].y);
  // Three bites came before the restart. Had they been kept, the ninth of these eleven would have
  // been the twelfth and started the group.
  EXPECT_EQ(count("group", "id", "1"), 0);
  tap(kOnTheDish[11].x, kOnTheDish[11].y);
  EXPECT_EQ(count("group", "id", "1"), 1);
  EXPECT_TRUE(events("warning").empty());
}
