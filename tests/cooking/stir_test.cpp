// The spoons of the real scenes, by mouse: the line they slide on, a tap,
// a release part-way, the end of stirring, and what a long stir costs.
#include <gtest/gtest.h>

#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/toolkit_sprite.h"
#include "platform/tween/tweens.h"
#include "tests/cooking/cooking_support.h"
#include "tests/cooking/pan_support.h"

namespace {

using cooking_test::near;
using engine::Vec2;
using engine::Vec3;

// Plays one spoon at a time: openWithSpoon() must come first, since it stores the name that the
// grabbing and holding helpers use.
class Stir : public pan_test::PanPlay {
 protected:
  // The pan and the spoon are put in place before the frame is stepped, so a test begins with both
  // already at their positions.
  void openWithSpoon(const std::string& scene, const std::string& spoon) {
    open(scene);
    spoon_ = spoon;
    panInPlace();
    placeAtRest(spoon);
    step();
  }
  // Dereferenced unchecked, so it cannot be used once a test has destroyed the animator.
  engine::SpriteAnimator& animator() { return *object("Mixing_layer").get<engine::SpriteAnimator>(); }
  std::string frameShown() { return animator().currentFrameName(); }
  // Grabs the spoon and brings it into the pan; held there.
  Vec2 grabIntoPan() { return grabAndMove(spoon_, {0.5f, -0.3f}, 4); }
  // Holds the finger still until the spoon's Drag has gone; the frames held.
  int holdUntilFinished(double timeout = 10) {
    // Gives up after timeout * 60 frames, 600 by default, without failing. Callers therefore have
    // to assert that the spoon is no longer draggable.
    int frames = 0;
    while (draggable(spoon_) && frames < timeout * 60) {
      step();
      ++frames;
    }
    return frames;
  }

  std::string spoon_;
};

TEST_F(Stir, TheSpoonSlidesOnItsLineAndStirsInThePan) {
  openWithSpoon("Mixing", "Spoon");
  struct Case {
    Vec2 pivot;  // where the finger would put it
    Vec3 expected;
  };
  // x is held between 0.04 and 0.95, so -2 becomes 0.04 and 3 becomes 0.95. y ends on one of two
  // heights: -0.125 and above give -0.14, -0.135 and below give -0.13.
  const Case cases[] = {
      {{-2, 1}, {0.04f, -0.14f, -2}},        {{3, -1}, {0.95f, -0.13f, -2}},
      {{0.5f, -0.125f}, {0.5f, -0.14f, -2}}, {{0.5f, -0.135f}, {0.5f, -0.13f, -2}},
      {{0.6f, 0.8f}, {0.6f, -0.14f, -2}},    {{0.2f, -0.9f}, {0.2f, -0.13f, -2}},
  };
  Vec2 grab = centre("Spoon");
  Vec3 p = at("Spoon");
  press(grab);
  for (const Case& c : cases) {
    // Moves the finger by the distance from the spoon's starting place p to the wanted pivot,
    // which keeps the offset at which the spoon was grabbed.
    moveTo({grab.x + c.pivot.x - p.x, grab.y + c.pivot.y - p.y});
    // The tolerance of 0.002 is well under the 0.01 between the two heights, so landing on the
    // wrong one is caught.
    EXPECT_TRUE(near(at("Spoon"), c.expected, 2e-3f))
        << c.pivot.x << "," << c.pivot.y << " -> " << at("Spoon").x << "," << at("Spoon").y;
  }
  // One log line for each of the six moves; the press alone adds none.
  EXPECT_EQ(count("log", "text", "in bowl"), 6) << "the whole line lies in the pan";
  EXPECT_NEAR(tiltOf("Spoon"), 24, 1e-3);
  EXPECT_TRUE(animator().isPlaying());
  EXPECT_EQ(count("sound", "object", "fry"), 1) << "the sizzle starts once and loops";
  // Half a second is enough for the ingredient layers to shrink to nothing, while "Mixing_layer"
  // is still growing and is caught part-way.
  run(0.5);
  EXPECT_TRUE(near(scaleOf("Mixing_layer"), {0.8117157f, 0.8117157f, 0}));
  for (const char* layer : {"oil_layer", "oni_layer", "tomato_layer", "chiken_layer"})
    EXPECT_TRUE(near(scaleOf(layer), {0, 0, 0})) << layer;
}

TEST_F(Stir, ATapOnTheSpoonLeavesItWhereItRests) {
  openWithSpoon("Mixing", "Spoon");
  Vec3 rest = at("Spoon");
  // A tap presses and releases without a move in between, so the spoon is not put on its line and
  // no "in bowl" is logged.
  send({{"cmd", "tap"}, {"x", centre("Spoon").x}, {"y", centre("Spoon").y}});
  step();
  EXPECT_TRUE(near(at("Spoon"), rest)) << at("Spoon").x << "," << at("Spoon").y;
  EXPECT_EQ(count("log", "text", "in bowl"), 0);
}

TEST_F(Stir, AReleasePausesTheStirAtPos2AndTheNextGrabGoesOnFromThatFrame) {
  openWithSpoon("Mixing", "Spoon");
  Vec2 finger = grabIntoPan();
  run(1);
  Vec3 last = at("Spoon");
  // Released one unit off in both directions, so a spoon that followed the finger on release would
  // visibly leave its place.
  release({finger.x + 1, finger.y + 1});  // released away from the line
  EXPECT_TRUE(near(at("Spoon"), last)) << "at pos2, the last stir frame's place";
  EXPECT_TRUE(animator().isPaused());
  std::string paused = frameShown();
  // Shows that the stir had gone past its first frame. Otherwise resuming and starting again would
  // look the same below.
  EXPECT_NE(paused, "mix1");
  run(1);
  EXPECT_EQ(frameShown(), paused) << "nothing moves while the spoon is down";
  EXPECT_TRUE(near(at("Spoon"), last));

  Vec2 grab = centre("Spoon");
  press(grab);
  // The press alone does not resume the stir; it takes the small move that follows.
  EXPECT_EQ(frameShown(), paused);
  moveTo({grab.x + 0.1f, grab.y});
  EXPECT_FALSE(animator().isPaused());
  run(0.5);
  // Compares frame ids because names such as "mix9" and "mix10" do not sort in playing order.
  int before = object("Mixing_layer").get<engine::ToolkitSprite>()->frameIdByName(paused);
  int now = object("Mixing_layer").get<engine::ToolkitSprite>()->frameId();
  EXPECT_GT(now, before);
  // The whole stir to "mix88" takes about 5.5 s, near 16 frames a second. Half a second is then
  // about 8 frames, inside the limit of 12.
  EXPECT_LT(now, before + 12) << "it went on from the paused frame, not from the start";
}

TEST_F(Stir, TheMixingSpoonFinishesOnMix88AndLeaves) {
  openWithSpoon("Mixing", "Spoon");
  grabIntoPan();
  double started = timeOf("log", "text", "in bowl");
  holdUntilFinished();
  ASSERT_FALSE(draggable("Spoon"));
  double done = now();
  // Measured from the first "in bowl", when the stir began, and not from the press.
  EXPECT_GT(done - started, 5.4);
  EXPECT_LT(done - started, 5.6);
  EXPECT_EQ(frameShown(), "mix88");
  EXPECT_FALSE(animator().isPlaying()) << "stopped on its finish frame";
  // Exact equality of times means the same frame: the burst, the end of the sizzle and group "30"
  // all belong to the frame in which the spoon finished.
  EXPECT_DOUBLE_EQ(timeOf("emitter", "object", "b"), done);
  EXPECT_DOUBLE_EQ(timeOf("sound-stop", "object", "fry"), done);
  EXPECT_EQ(groupsStarted(), (std::vector<std::string>{"9", "30"}));
  EXPECT_DOUBLE_EQ(timeOf("group", "id", "30"), done);
  // Remembered for the wait check, and for z, which must not change when the spoon flies off to
  // (8, 2).
  Vec3 p = at("Spoon");
  runTo(done + 0.3);
  EXPECT_TRUE(near(at("Spoon"), p)) << "it waits 0.3 s";
  // The 0.3 s wait and the way out together take 1.5 s, and the "done" sound and the "pik" burst
  // come when the spoon arrives.
  runTo(done + 1.5);
  EXPECT_TRUE(near(at("Spoon"), {8, 2, p.z}));
  EXPECT_NEAR(timeOf("sound", "object", "done"), done + 1.5, 1e-6);
  EXPECT_NEAR(timeOf("emitter", "object", "pik"), done + 1.5, 1e-6);
  EXPECT_TRUE(warnings().empty()) << warnings()[0];
}

TEST_F(Stir, TheLadleFinishesOnFrame6AndStartsTheSteamThenNext) {
  openWithSpoon("Boiling", "Spoon2");
  grabIntoPan();
  run(0.5);
  EXPECT_TRUE(near(scaleOf("Mixing_layer"), {1, 1, 0}));
  // The layers differ from those of "Mixing", so each scene's list is checked by name.
  for (const char* layer : {"water_layer", "rice_layer", "clove_layer", "salt_layer", "chiken_layer"})
    EXPECT_TRUE(near(scaleOf(layer), {0, 0, 0})) << layer;
  holdUntilFinished();
  ASSERT_FALSE(draggable("Spoon2"));
  double done = now();
  EXPECT_EQ(frameShown(), "6");
  EXPECT_FALSE(animator().isPlaying());
  // The steam's group "12" must start before "30"; the comparison covers the order as well as the
  // ids.
  EXPECT_EQ(groupsStarted(), (std::vector<std::string>{"12", "30"}));
  EXPECT_DOUBLE_EQ(timeOf("group", "id", "12"), done);
  runTo(done + 1.5);
  EXPECT_TRUE(near(at("Spoon2"), {8, 2, at("Spoon2").z}));
  EXPECT_NEAR(timeOf("sound", "object", "done"), done + 1.5, 1e-6);
  EXPECT_TRUE(warnings().empty()) << warnings()[0];
}

TEST_F(Stir, ALongStirKeepsOneTweenForEachObject) {
  openWithSpoon("Mixing", "Spoon");
  auto& tweens = *engine_->system<engine::Tweens>();
  grabIntoPan();
  run(1);
  // Counted after one second, when the tweens of the stir exist. Adding one in every frame would
  // bring some 180 more for each object by the second count.
  std::size_t early = tweens.count();
  run(3);
  EXPECT_EQ(tweens.count(), early);
  EXPECT_LE(early, 11u) << "\"Mixing_layer\" and ten layers";
}

TEST_F(Stir, AMissingLayerOrAnimatorIsWarnedOnce) {
  openWithSpoon("Mixing", "Spoon");
  // Both parts are removed before the first grab, so the spoon meets the gaps from its first
  // stirring frame.
  engine_->destroy(object("salt_layer"));
  engine_->destroy(*object("Mixing_layer").get<engine::SpriteAnimator>());
  Vec2 finger = grabIntoPan();
  run(1);
  release(finger);
  // A second grab repeats the lookups. The exact list below would show extra lines if a warning
  // were given again.
  press(centre("Spoon"));
  moveTo({centre("Spoon").x + 0.1f, centre("Spoon").y});
  run(0.5);
  EXPECT_EQ(warnings(),
            (std::vector<std::string>{"Drag of \"Spoon\": \"Mixing_layer\" has no SpriteAnimator",
                                      "Drag of \"Spoon\": no object \"salt_layer\" in the scene"}));
  EXPECT_TRUE(near(scaleOf("oil_layer"), {0, 0, 0})) << "the other layers still fade";
}

}  // namespace
