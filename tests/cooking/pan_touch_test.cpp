// Fingers on the bowls and spoons of the real scenes: held still, a second
// finger, a cancelled finger, and a finger the window also reports as the
// pointer.
#include <gtest/gtest.h>

#include "cooking/drag.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/toolkit_sprite.h"
#include "tests/cooking/cooking_support.h"
#include "tests/cooking/pan_support.h"

namespace {

using cooking_test::near;
using engine::Vec2;
using engine::Vec3;

class Fingers : public pan_test::PanPlay {
 protected:
  // Sends without stepping, unlike press and moveTo, so touches of several fingers, or a touch and
  // a pointer command, can fall in one frame. The test steps when the frame's input is complete.
  void finger(int id, const char* phase, Vec2 p) {
    send({{"cmd", "touch"}, {"id", id}, {"phase", phase}, {"x", p.x}, {"y", p.y}});
  }
  // Opening comes first because it replaces the engine the objects live in. The step lets the game
  // run a frame with the new positions, and touch_ makes the inherited press and move calls use
  // finger 1.
  void ready(const std::string& scene, const std::string& utensil) {
    open(scene);
    panInPlace();
    placeAtRest(utensil);
    step();
    touch_ = true;
  }
};

TEST_F(Fingers, ASpoonHeldStillInThePanStirsEveryFrame) {
  ready("Mixing", "Spoon");
  grabAndMove("Spoon", {0.5f, -0.3f}, 3);
  // The way into the pan may already have logged some stirring, so the count is taken as a
  // starting point.
  int before = count("log", "text", "in bowl");
  step(30);  // the finger does not move
  // No touch command is sent during the 30 frames, so the lines come from the held state and not
  // from movement.
  EXPECT_EQ(count("log", "text", "in bowl"), before + 30);
  EXPECT_TRUE(object("Mixing_layer").get<engine::SpriteAnimator>()->isPlaying());
  EXPECT_NE(object("Mixing_layer").get<engine::ToolkitSprite>()->frameName(), "mix1");
}

TEST_F(Fingers, ASecondFingerIsIgnoredWhileOneHoldsABowl) {
  ready("Mixing", "oni_bowl");
  placeAtRest("Spoon");
  step();
  Vec3 spoon = at("Spoon");
  Vec2 grab = centre("oni_bowl");
  // Kept before the first touch: both the dragged position and the return are measured from it.
  Vec3 rest = at("oni_bowl");
  finger(1, "began", grab);
  step();
  finger(2, "began", centre("Spoon"));  // a second finger lands on the spoon
  step();
  finger(1, "moved", {grab.x + 0.3f, grab.y + 0.2f});
  // Sent after the first finger's move and in the same frame, so a bowl that took the latest touch
  // of any id would jump to this one.
  finger(2, "moved", {centre("Spoon").x - 1, centre("Spoon").y});
  step();
  EXPECT_TRUE(near(at("oni_bowl"), {rest.x + 0.3f, rest.y + 0.2f, rest.z}))
      << "the bowl follows the first finger";
  EXPECT_TRUE(near(at("Spoon"), spoon)) << "the second finger pressed nothing";
  // The first finger is still down here. If any lift counted as a release, the bowl would go back
  // to its rest place.
  finger(2, "ended", {centre("Spoon").x - 1, centre("Spoon").y});
  step();
  EXPECT_TRUE(near(at("oni_bowl"), {rest.x + 0.3f, rest.y + 0.2f, rest.z}))
      << "the second finger's lift is no release";
  finger(1, "ended", {grab.x + 0.3f, grab.y + 0.2f});
  step();
  EXPECT_TRUE(near(at("oni_bowl"), rest));
  // The spoon logs "in bowl" when it stirs, so zero shows that the second finger did not set it to
  // work.
  EXPECT_EQ(count("log", "text", "in bowl"), 0);
}

TEST_F(Fingers, ACancelledFingerIsARelease) {
  ready("Boiling", "rice_bowl");
  Vec3 rest = at("rice_bowl");
  Vec2 grab = centre("rice_bowl");
  // Uses finger 3, so the hold cannot depend on the id being 1.
  finger(3, "began", grab);
  step();
  finger(3, "moved", {grab.x + 0.4f, grab.y + 0.4f});
  step();
  // Without this check the last one would also pass for a bowl that had not moved at all.
  EXPECT_FALSE(near(at("rice_bowl"), rest));
  finger(3, "cancelled", {grab.x + 0.4f, grab.y + 0.4f});
  step();
  EXPECT_TRUE(near(at("rice_bowl"), rest)) << "back where it was pressed";
}

TEST_F(Fingers, AFingerThatIsAlsoThePointerPressesOnceAndPoursOnce) {
  ready("Mixing", "mirch_bowl");
  int presses = 0;
  // Counted at the Drag itself, since a doubled press need not show in the trace. It is attached
  // before the first touch so that none is missed.
  object("mirch_bowl").get<game::Drag>()->ActionDownEvent.add([&] { ++presses; });
  Vec2 grab = centre("mirch_bowl");
  Vec3 p = at("mirch_bowl");
  Vec2 pan = box("pan").centre();
  // The same shift from sprite centre to pivot as in grabAndMove, worked out here because that
  // helper sends one kind of input at a time.
  Vec2 to{grab.x + pan.x - p.x, grab.y + pan.y - p.y};
  finger(1, "began", grab);
  // The touch and its pointer twin go out before the step, so the game meets both in one frame, as
  // it does for the moves and the lift below.
  send({{"cmd", "pointer"}, {"action", "down"}, {"x", grab.x}, {"y", grab.y}});
  step();
  for (int i = 1; i <= 8; ++i) {
    Vec2 q{grab.x + (to.x - grab.x) * i / 8, grab.y + (to.y - grab.y) * i / 8};
    finger(1, "moved", q);
    send({{"cmd", "pointer"}, {"action", "move"}, {"x", q.x}, {"y", q.y}});
    step();
  }
  finger(1, "ended", to);
  send({{"cmd", "pointer"}, {"action", "up"}, {"x", to.x}, {"y", to.y}});
  step();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(count("log", "text", "in pan"), 1);
  // Group 4 belongs to this bowl's pour; a second pour would start it again.
  EXPECT_EQ(count("group", "id", "4"), 1);
}

}  // namespace
