// The reach of a bite (strictly within 4 units of the origin) and of a bite
// mask (strictly within 2), on a pad that takes presses everywhere.
#include <gtest/gtest.h>

#include "navigation/game_manager1.h"
#include "platform/core/engine.h"
#include "tests/cooking/cooking_support.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;

namespace {

// The pad is 12 by 9 units, so it reaches 6 and 4.5 from the origin. Taps at 4 still land on it,
// and a missing bite can only come from the reach rule.
class Reach : public ::testing::Test {
 protected:
  void SetUp() override {
    cooking_test::resetState();
    // The mark and the mask original share this picture and stand at x 40, well off the pad, so
    // they cannot get in the way of a tap.
    folder_.writeSvg("art/mark.svg", 40, 40);
    folder_.writeFile("sounds/s.wav", cooking_test::silentWav(0.1));
    auto source = [](const char* name) {
      return json{{"name", name}, {"components", {{{"type", "AudioSource"}, {"clip", "sounds/s.wav"}}}}};
    };
    e_ = testing_support::openObjects(
        folder_, "Pad",
        {{{"name", "pad"},
          {"components", {{{"type", "BoxCollider2D"}, {"size", {12, 9}}}, {{"type", "Eatrita"}}}}},
         {{"name", "emp1"}},
         {{"name", "DPM"},
          {"position", {40, 0, 0}},
          {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/mark.svg"}}}}},
         {{"name", "DepthMask"},
          {"position", {40, 4, 0}},
          {"components", {{{"type", "SpriteMask"}, {"sprite", "art/mark.svg"}}}}},
         source("eat"),
         source("tasty (1)")});
    e_->step();
  }
  void tap(float x, float y) {
    // The input takes screen points, so the world point is converted first. Press and release each
    // get a step of their own; without the second, the next tap would not begin as a new press.
    engine::Vec2 s = e_->view().worldToScreen({x, y, 0});
    e_->input().setPointer(true, s);
    e_->step();
    e_->input().setPointer(false, s);
    e_->step();
  }

  testing_support::SceneFolder folder_;
  std::unique_ptr<engine::Engine> e_;
};

}  // namespace

TEST_F(Reach, BitesCountStrictlyInsideFourUnitsAndMasksStrictlyInsideTwo) {
  struct Case {
    float x, y;
    bool bite, mask;
  };
  int bites = 0, masks = 0;
  // Both limits hold for each axis by itself, not for the distance: (3.99, -3.99) is about 5.64
  // from the origin and still bites, and (1.99, 1.99) is about 2.81 away and still masks.
  for (const Case& c : {Case{4, 0, false, false}, Case{-4, 0, false, false}, Case{0, 4, false, false},
                        Case{0, -4, false, false}, Case{3.99f, -3.99f, true, false}, Case{2, 0, true, false},
                        Case{0, -2, true, false}, Case{1.99f, 1.99f, true, true},
                        Case{1.5f, 1.5f, true, true}, Case{3, 3, true, false}}) {
    tap(c.x, c.y);
    // The flags add up as 0 or 1, because logs and objects pile up over the whole test. After the
    // ten taps the totals are 6 bites and 2 masks.
    bites += c.bite;
    masks += c.mask;
    EXPECT_EQ(cooking_test::logCount(*e_, "eating "), bites) << c.x << ", " << c.y;
    EXPECT_EQ(static_cast<int>(e_->find("emp1")->childCount()), bites) << c.x << ", " << c.y;
    // The original in the scene is found as well, so it is taken off the count.
    EXPECT_EQ(static_cast<int>(e_->findAll("DepthMask").size()) - 1, masks) << c.x << ", " << c.y;
  }
  EXPECT_EQ(cooking_test::logCount(*e_, "Rect Start"), 10) << "every press asks for a mask";
  EXPECT_EQ(cooking_test::logCount(*e_, "Rect End"), 10);
  EXPECT_EQ(cooking_test::logCount(*e_, "In To The Rect Start"), masks);
}

// This small scene has no call-out object at all, so a shut gate must not be enough to stop the
// mask.
TEST_F(Reach, AShutGateWithNoCallOutOnScreenStillMasks) {
  // The gate is shut from the start of a run; only a call-out on screen holds masks back.
  ASSERT_FALSE(game::GameManager1::Instance().b_isRateCall);
  tap(1, 1);
  EXPECT_EQ(cooking_test::logCount(*e_, "eating "), 1);
  EXPECT_EQ(cooking_test::logCount(*e_, "Rect Start"), 1);
  // The original and the one copy made by this tap.
  EXPECT_EQ(e_->findAll("DepthMask").size(), 2u);
}
