// Tweens and tween groups, frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tweens.h"
#include "tests/support/scene_folder.h"

namespace {

using engine::Ease;
using engine::Object;
using engine::Vec3;
using nlohmann::json;
using testing_support::eventsOf;
using testing_support::SceneFolder;

// Runs test code inside a frame's update calls and records completions.
class Hook : public engine::Behaviour {
 public:
  // Called from update when set. Tweens made in it are therefore made in the middle of a frame, as
  // game code would make them.
  std::function<void()> everyFrame;
  std::vector<std::int64_t> doneFrames;

  // "Done" is the operation name that the scene's onComplete and the tests' completion targets
  // refer to.
  static void describe(engine::TypeBuilder<Hook>& t) { t.op("Done", &Hook::Done); }
  void update() override {
    if (everyFrame) everyFrame();
  }
  void Done() { doneFrames.push_back(engine().clock().frame()); }
};

// The fixture shares its name with the system under test, so the system is written engine::Tweens
// in full.
class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parent stands at (1, 2, 0) and Kid at local (1, 0, 0), which makes world and local values
    // differ. Group "late" names two targets that the scene does not contain.
    folder_.addScene("T", json::parse(R"({"objects": [
      {"name": "Runner", "components": [{"type": "Hook"}]},
      {"name": "A", "components": [{"type": "Hook"}]},
      {"name": "Parent", "position": [1, 2, 0], "children": [{"name": "Kid", "position": [1, 0, 0]}]},
      {"name": "Listener", "components": [{"type": "Hook"}]}
    ], "groups": [
      {"id": "intro", "tweens": [
        {"target": "A", "kind": "moveX", "to": 2, "duration": 1, "ease": "linear", "onComplete": "Done"},
        {"target": "Kid", "kind": "scale", "to": [2, 2, 2], "duration": 0.5, "delay": 0.5, "ease": "linear"}
      ]},
      {"id": "still", "tweens": []},
      {"id": "late", "tweens": [
        {"target": "Made", "kind": "moveY", "to": 3, "duration": 0.5},
        {"target": "Nobody", "kind": "moveY", "to": 3, "duration": 0.5}
      ]}
    ]})"));
    engine_ = testing_support::makeEngine(folder_);
    // Must come before openScene, since the scene's components refer to the type by this name.
    engine_->registry().add<Hook>("Hook");
    ASSERT_EQ(engine_->openScene("T"), "");
    tweens_ = engine_->system<engine::Tweens>();
    ASSERT_NE(tweens_, nullptr);
  }

  // Dereferences the result of find unchecked: ask just for names that exist at that moment, not
  // for objects already destroyed.
  Object& obj(const char* name) { return *engine_->find(name); }
  std::int64_t frame() const { return engine_->clock().frame(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine_->step();
  }
  // Runs fn during the update calls of the next frame; answers that frame.
  std::int64_t inNextFrame(std::function<void()> fn) {
    // The step below advances the counter by one before the update calls, so the code runs when
    // frame() equals this number. Tests count durations from it: a 1 s tween made in frame N ends
    // in N + 60.
    std::int64_t target = frame() + 1;
    // The hook stays installed after the step. The comparison keeps it from firing again, which
    // matters because fn often holds references to a test's locals.
    obj("Runner").get<Hook>()->everyFrame = [this, target, fn] {
      if (frame() == target) fn();
    };
    engine_->step();
    return target;
  }

  // Declared first and destroyed last, after the engine that works from it.
  SceneFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Tweens* tweens_ = nullptr;
};

// The distance between two angles in degrees, from 0 to 180, blind to full turns: 350 and 10
// differ by 340, which becomes 20, and 315 against -45 gives 0.
float angleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.f);
  return std::min(d, 360.f - d);
}

// A tween made in frame N with a duration of 1 s ends in frame N + 60 on
// its target exactly, whatever the kind and the easing.
TEST_F(Tweens, EndAfterTheirDurationExactlyOnTheTarget) {
  using Reading = std::array<float, 4>;
  // make starts one tween of 1 s on either object, and read fetches the value it drives. Vectors
  // fill the fourth number with 0, so they compare in the same way as quaternions.
  struct Case {
    const char* what;
    std::function<void(engine::Tweens&, Object& a, Object& kid)> make;
    std::function<Reading(Object& a, Object& kid)> read;
    Reading expected;
  };
  auto pos = [](Object& o) { return Reading{o.position().x, o.position().y, o.position().z, 0}; };
  auto local = [](Object& o) {
    return Reading{o.localPosition().x, o.localPosition().y, o.localPosition().z, 0};
  };
  auto scale = [](Object& o) { return Reading{o.localScale().x, o.localScale().y, o.localScale().z, 0}; };
  // Built from the angles that the rotation case passes to rotateLocal, so its end can be compared
  // as a quaternion, component by component.
  engine::Quat turn = engine::Quat::fromEuler({10, 20, 30});
  const std::vector<Case> cases = {
      {"world move",
       [](auto& t, Object& a, Object&) {
         t.move(a, {0.7f, -1.3f, 2.1f}, 1);
       },
       [&](Object& a, Object&) { return pos(a); },
       {0.7f, -1.3f, 2.1f, 0}},
      {"world move, bouncing",
       [](auto& t, Object& a, Object&) {
         // A curve that leaves and returns to its end several times must still finish on the
         // target itself.
         t.move(a, {0.7f, -1.3f, 2.1f}, 1).ease(Ease::OutBounce);
       },
       [&](Object& a, Object&) { return pos(a); },
       {0.7f, -1.3f, 2.1f, 0}},
      {"local move",
       [](auto& t, Object&, Object& kid) {
         t.moveLocal(kid, {0.3f, 0.9f, -0.1f}, 1);
       },
       [&](Object&, Object& kid) { return local(kid); },
       {0.3f, 0.9f, -0.1f, 0}},
      {"world y",
       [](auto& t, Object& a, Object&) { t.moveAxis(a, 1, 2.3f, 1); },
       [&](Object& a, Object&) { return pos(a); },
       {0, 2.3f, 0, 0}},
      {"local x",
       [](auto& t, Object&, Object& kid) { t.moveLocalAxis(kid, 0, -0.7f, 1).ease(Ease::InOutSine); },
       [&](Object&, Object& kid) { return local(kid); },
       {-0.7f, 0, 0, 0}},
      {"scale",
       [](auto& t, Object& a, Object&) {
         // OutBack runs past the target before settling, so an end value equal to the target shows
         // that the overshoot is gone by the last frame.
         t.scale(a, {1.7f, 0.3f, 1}, 1).ease(Ease::OutBack);
       },
       [&](Object& a, Object&) { return scale(a); },
       {1.7f, 0.3f, 1, 0}},
      {"scale z",
       [](auto& t, Object& a, Object&) { t.scaleAxis(a, 2, 0.1f, 1); },
       [&](Object& a, Object&) { return scale(a); },
       {1, 1, 0.1f, 0}},
      {"local rotation",
       [](auto& t, Object&, Object& kid) {
         t.rotateLocal(kid, {10, 20, 30}, 1);
       },
       [](Object&, Object& kid) {
         engine::Quat q = kid.localRotation();
         return Reading{q.x, q.y, q.z, q.w};
       },
       {turn.x, turn.y, turn.z, turn.w}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& a = obj("A");
    Object& kid = obj("Kid");
    // The cases share two objects, so everything an earlier one changed is put back. The "world y"
    // case, for one, expects x and z to be 0.
    a.setLocalPosition({});
    a.setLocalScale({1, 1, 1});
    kid.setLocalPosition({});
    kid.setLocalRotation({});
    std::int64_t made = inNextFrame([&] { c.make(*tweens_, a, kid); });
    // One frame short of the end: the value must still differ from the target and the tween must
    // still be listed.
    steps(59);
    ASSERT_EQ(frame(), made + 59);
    EXPECT_NE(c.read(a, kid), c.expected);
    EXPECT_TRUE(tweens_->isTweening(a) || tweens_->isTweening(kid));
    steps(1);
    // Exact equality on floats holds if the last frame lands on the target value, free of any
    // rounding left over from interpolation.
    EXPECT_EQ(c.read(a, kid), c.expected);  // bit for bit
    EXPECT_EQ(tweens_->count(), 0u);
  }
}

TEST_F(Tweens, SingleAxisLeavesTheOtherAxesToOtherCode) {
  Object& a = obj("A");
  inNextFrame([&] { tweens_->moveAxis(a, 0, 3, 1).ease(Ease::Linear); });
  for (int i = 0; i < 30; ++i) {
    // Plays the part of other code: it lifts y by 0.1 before each step and writes x back as it
    // found it. A tween that stored the whole position would undo the lift.
    a.setPosition({a.position().x, a.position().y + 0.1f, 0});
    engine_->step();
  }
  // Half of the way to 3 after half the time, while y has collected 30 lifts of 0.1.
  EXPECT_NEAR(a.position().x, 1.5f, 1e-4);
  EXPECT_NEAR(a.position().y, 3.0f, 1e-4);
  steps(30);
  EXPECT_EQ(a.position().x, 3);
  EXPECT_NEAR(a.position().y, 3.0f, 1e-4);
}

TEST_F(Tweens, RotateTheShortestWay) {
  Object& a = obj("A");
  // From 350 to 10 the short way is 20 degrees up through 0; interpolating the plain numbers would
  // sweep back through 180.
  a.setLocalEuler({0, 0, 350});
  std::int64_t made = inNextFrame([&] { tweens_->rotate(a, {0, 0, 10}, 1).ease(Ease::Linear); });
  for (int i = 1; i <= 60; ++i) {
    engine_->step();
    float z = a.euler().z;
    // Both ends lie 10 degrees from 0, so on the short way the gap stays within 10 for the whole
    // turn; the small excess allows for rounding.
    EXPECT_LE(angleGap(z, 0), 10.01f) << "frame " << frame();  // never the long way past 180
    if (frame() == made + 30) {
      EXPECT_LT(angleGap(z, 0), 0.01f);
    }
  }
  EXPECT_NEAR(a.euler().z, 10, 1e-3);

  // From 0 to 270 is a quarter turn backwards.
  a.setLocalEuler({});
  inNextFrame([&] { tweens_->rotate(a, {0, 0, 270}, 1).ease(Ease::Linear); });
  steps(30);
  // Halfway through a turn of -90 is -45, which reads as 315; the long way would be at 135.
  EXPECT_LT(angleGap(a.euler().z, 315), 0.05f);
  steps(30);
  EXPECT_LT(angleGap(a.euler().z, 270), 1e-3f);

  // World and local rotations under a turned parent.
  Object& parent = obj("Parent");
  Object& kid = obj("Kid");
  // With the parent turned by 90, a local angle of 45 is 135 in the world. For the second tween a
  // world angle of 45 needs 45 - 90 = -45 locally, read as 315.
  parent.setLocalEuler({0, 0, 90});
  inNextFrame([&] { tweens_->rotateLocal(kid, {0, 0, 45}, 0.5f); });
  steps(30);
  EXPECT_NEAR(kid.localEuler().z, 45, 1e-3);
  EXPECT_NEAR(kid.euler().z, 135, 1e-3);
  inNextFrame([&] { tweens_->rotate(kid, {0, 0, 45}, 0.5f); });
  steps(30);
  EXPECT_NEAR(kid.euler().z, 45, 1e-3);
  EXPECT_NEAR(kid.localEuler().z, 315, 1e-3);
}

TEST_F(Tweens, DelayReadsTheStartWhenItEnds) {
  Object& a = obj("A");
  // The delay of 0.5 s takes 30 frames and the move 60 more, so the end is due in frame made + 90.
  std::int64_t made = inNextFrame([&] { tweens_->moveAxis(a, 0, 10, 1).delay(0.5f).ease(Ease::Linear); });
  steps(10);
  a.setPosition({4, 0, 0});  // moved by something else while the tween waits
  steps(19);
  EXPECT_EQ(frame(), made + 29);
  EXPECT_EQ(a.position().x, 4);
  steps(31);
  // The start was read when the delay ran out, after the jump to 4: halfway is 4 + (10 - 4) / 2 =
  // 7. A start read at creation would give 5.
  EXPECT_NEAR(a.position().x, 7, 1e-4);  // halfway from 4, not from 0
  steps(29);
  EXPECT_LT(a.position().x, 10);
  steps(1);
  EXPECT_EQ(frame(), made + 90);
  EXPECT_EQ(a.position().x, 10);
}

TEST_F(Tweens, ZeroDurationSetsTheValueWhenTheDelayEnds) {
  Object& a = obj("A");
  std::vector<std::int64_t> done;
  std::int64_t made = inNextFrame([&] {
    // 0.25 s is 15 frames, so nothing changes for 14 steps; then the value is set and the
    // completion called in the same frame.
    tweens_->scale(a, {3, 3, 3}, 0).delay(0.25f).onComplete([&] { done.push_back(frame()); });
  });
  steps(14);
  EXPECT_EQ(a.localScale().x, 1);
  steps(1);
  EXPECT_EQ(a.localScale().x, 3);
  EXPECT_EQ(done, std::vector<std::int64_t>{made + 15});

  // With no delay it is set in the next frame, as every tween starts there.
  inNextFrame([&] { tweens_->moveAxis(a, 1, 5, 0); });
  // Read in the frame the tween was made in: even a duration of 0 does not write the value on the
  // spot.
  EXPECT_EQ(a.position().y, 0);
  steps(1);
  EXPECT_EQ(a.position().y, 5);
}

TEST_F(Tweens, Easing) {
  Object& a = obj("A");
  // Returns x at half the duration of a move from 0 to 1, which is the curve's value at 0.5. It
  // then steps through the second half, so that no tween is left to disturb the next call.
  auto midpoint = [&](std::function<void(engine::TweenHandle&)> setUp) {
    a.setLocalPosition({});
    inNextFrame([&] {
      engine::TweenHandle h = tweens_->moveAxis(a, 0, 1, 1);
      setUp(h);
    });
    steps(30);
    float half = a.position().x;
    steps(30);
    return half;
  };
  EXPECT_NEAR(midpoint([](auto& h) { h.ease(Ease::Linear); }), 0.5f, 1e-4);
  EXPECT_NEAR(midpoint([](auto&) {}), 0.75f, 1e-4);  // the default slows down at the end
  EXPECT_NEAR(midpoint([](auto& h) { h.ease(Ease::InQuad); }), 0.25f, 1e-4);

  // The back curves overshoot: past the end going out, below the start coming in.
  auto extremes = [&](Ease ease) {
    a.setLocalPosition({});
    inNextFrame([&] { tweens_->moveAxis(a, 0, 1, 1).ease(ease); });
    // Both begin at the starting value 0. Values are sampled once a frame, so the limits checked
    // below sit a little inside the curve's true extremes.
    float low = 0, high = 0;
    for (int i = 0; i < 60; ++i) {
      engine_->step();
      low = std::min(low, a.position().x);
      high = std::max(high, a.position().x);
    }
    // However far the curve strayed, the last frame is on the target.
    EXPECT_EQ(a.position().x, 1);
    return std::pair{low, high};
  };
  auto [outLow, outHigh] = extremes(Ease::OutBack);
  EXPECT_GT(outHigh, 1.09f);
  EXPECT_GE(outLow, 0);
  auto [inLow, inHigh] = extremes(Ease::InBack);
  EXPECT_LT(inLow, -0.09f);
  EXPECT_LE(inHigh, 1);

  for (const char* name : {"linear", "inQuad", "outQuad", "inOutQuad", "outCubic", "inOutSine", "inBack",
                           "outBack", "outBounce"}) {
    SCOPED_TRACE(name);
    auto ease = engine::easeByName(name);
    ASSERT_TRUE(ease);
    // A curve must begin at 0 and end at 1, or a tween would jump at its start or finish; the
    // tolerance covers rounding inside the formulas.
    EXPECT_NEAR(engine::applyEase(*ease, 0), 0, 1e-6);
    EXPECT_NEAR(engine::applyEase(*ease, 1), 1, 1e-6);
  }
  // An unknown name gives an empty result, not some default curve.
  EXPECT_FALSE(engine::easeByName("wobble"));
}

TEST_F(Tweens, CompletionActions) {
  Object& a = obj("A");
  Hook* runner = obj("Runner").get<Hook>();
  std::vector<std::int64_t> callbacks;
  std::int64_t made = inNextFrame([&] {
    // The two onComplete calls add up: the operation on Runner and the function are both expected
    // in frame made + 60.
    tweens_->moveAxis(a, 0, 1, 1).onComplete(obj("Runner"), "Done").onComplete([&] {
      callbacks.push_back(frame());
      // A completion may start the next tween; it runs from the next frame.
      tweens_->moveAxis(a, 0, 2, 0.5f).onComplete([&] { callbacks.push_back(frame()); });
    });
  });
  steps(60);
  EXPECT_EQ(runner->doneFrames, std::vector<std::int64_t>{made + 60});
  EXPECT_EQ(callbacks, std::vector<std::int64_t>{made + 60});
  // The follow-up tween exists by now but has not moved anything, so x still shows the first
  // tween's target.
  EXPECT_EQ(a.position().x, 1);
  // The follow-up lasts 0.5 s, or 30 frames counted from the frame that made it.
  steps(30);
  EXPECT_EQ(callbacks, (std::vector<std::int64_t>{made + 60, made + 90}));
  EXPECT_EQ(a.position().x, 2);
  // A few more frames to show that neither kind of completion is repeated.
  steps(5);
  EXPECT_EQ(runner->doneFrames.size(), 1u);
  EXPECT_EQ(callbacks.size(), 2u);

  // An operation nobody offers is a warning, not a crash.
  inNextFrame([&] { tweens_->moveAxis(a, 0, 0, 0.1f).onComplete(obj("Parent"), "Done"); });
  // Six frames are the whole 0.1 s. Parent has no component that offers "Done", so the completion
  // ends in a single warning that names it.
  steps(6);
  auto warnings = eventsOf(*engine_, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find("\"Done\""), std::string::npos);
}

TEST_F(Tweens, PauseHoldsEveryTweenOfTheObject) {
  Object& a = obj("A");
  Object& kid = obj("Kid");
  std::int64_t made = inNextFrame([&] {
    tweens_->moveAxis(a, 0, 1, 1).ease(Ease::Linear);
    tweens_->scale(a, {2, 2, 2}, 1).ease(Ease::Linear);
    tweens_->moveLocalAxis(kid, 1, 1, 1).ease(Ease::Linear);
  });
  steps(30);
  // Takes the object, not one tween, so the move and the scale stop together while Kid's tween is
  // left running.
  tweens_->pause(a);
  steps(30);
  EXPECT_NEAR(a.position().x, 0.5f, 1e-4);
  EXPECT_NEAR(a.localScale().x, 1.5f, 1e-4);
  EXPECT_EQ(kid.localPosition().y, 1);  // other objects go on
  // A paused tween still counts as running on its object.
  EXPECT_TRUE(tweens_->isTweening(a));
  tweens_->resume(a);
  // 30 frames were played before the pause and 30 are left. With the 30 paused ones the end moves
  // from made + 60 to made + 90.
  steps(29);
  EXPECT_LT(a.position().x, 1);
  steps(1);
  EXPECT_EQ(frame(), made + 90);
  EXPECT_EQ(a.position().x, 1);
  EXPECT_EQ(a.localScale().x, 2);
  EXPECT_FALSE(tweens_->isTweening(a));
}

TEST_F(Tweens, TweensOfADestroyedObjectEndWithoutCompletion) {
  Object& kid = obj("Kid");
  Object& a = obj("A");
  bool called = false;
  inNextFrame([&] {
    // Given both kinds of completion, so that the checks below can show that neither is called
    // when the object is destroyed.
    tweens_->moveLocal(kid, {5, 5, 0}, 1).onComplete(obj("Runner"), "Done").onComplete([&] {
      called = true;
    });
    // This one's completion target goes away; the tween itself finishes.
    tweens_->moveAxis(a, 0, 1, 1).onComplete(obj("Listener"), "Done");
  });
  steps(30);
  // Kid is not destroyed by name; it goes with its parent, and its tween has to go as well.
  engine_->destroy(obj("Parent"));
  engine_->destroy(obj("Listener"));
  // Already true before the next step: Kid's tween has left the count, and A's stays although its
  // completion target is gone.
  EXPECT_EQ(tweens_->count(), 1u);
  steps(40);
  EXPECT_FALSE(called);
  EXPECT_TRUE(obj("Runner").get<Hook>()->doneFrames.empty());
  EXPECT_EQ(a.position().x, 1);
  EXPECT_EQ(tweens_->count(), 0u);
  // A completion target that was destroyed is passed over in silence, unlike a living one that
  // lacks the operation, which brings a warning.
  EXPECT_TRUE(eventsOf(*engine_, "warning").empty());
}

TEST_F(Tweens, GroupsStartOnceById) {
  Object& a = obj("A");
  Object& kid = obj("Kid");
  // Opening the scene loads the groups but starts none of them.
  EXPECT_TRUE(eventsOf(*engine_, "group").empty());
  bool started = false;
  std::int64_t made = inNextFrame([&] { started = tweens_->startGroup("intro"); });
  EXPECT_TRUE(started);
  auto groups = eventsOf(*engine_, "group");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].fields["id"], "intro");
  EXPECT_EQ(groups[0].frame, made);
  EXPECT_TRUE(tweens_->groupPlaying("intro"));

  steps(30);
  EXPECT_NEAR(a.position().x, 1, 1e-4);
  EXPECT_NEAR(kid.localScale().x, 1, 1e-4);    // its delay has only just ended
  EXPECT_FALSE(tweens_->startGroup("intro"));  // playing: no restart
  steps(30);
  EXPECT_EQ(frame(), made + 60);
  // Both tweens end in this frame: the move after 1 s, the scale after 0.5 s of delay and 0.5 s of
  // running.
  EXPECT_EQ(a.position().x, 2);
  EXPECT_EQ(kid.localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(a.get<Hook>()->doneFrames, std::vector<std::int64_t>{made + 60});
  // Playing and started part ways here. The first ends with the last tween; the second stays true
  // and is what refuses a replay.
  EXPECT_FALSE(tweens_->groupPlaying("intro"));
  EXPECT_TRUE(tweens_->groupStarted("intro"));

  // Moves A off the group's target, so a replay would show as movement.
  a.setPosition({});
  EXPECT_FALSE(tweens_->startGroup("intro"));  // finished: no replay either
  steps(60);
  EXPECT_EQ(a.position().x, 0);
  EXPECT_EQ(eventsOf(*engine_, "group").size(), 1u);

  EXPECT_TRUE(tweens_->startGroup("still"));  // a group with no tweens still starts once
  EXPECT_FALSE(tweens_->startGroup("still"));
  EXPECT_FALSE(tweens_->startGroup("nope"));
  auto warnings = eventsOf(*engine_, "warning");
  // Just the unknown id warns; asking again for a group already started answers false without a
  // word.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find("\"nope\""), std::string::npos);
  // One event for "intro" and one for "still"; the refused starts added none.
  EXPECT_EQ(eventsOf(*engine_, "group").size(), 2u);

  // A new scene starts with its groups unplayed.
  ASSERT_EQ(engine_->openScene("T"), "");
  // Opening the scene again replaced its objects, so a and kid must not be used from here on.
  EXPECT_TRUE(tweens_->startGroup("intro"));
  EXPECT_EQ(eventsOf(*engine_, "group").size(), 3u);
}

// Targets are looked up when the group starts: one made at run time is
// found, a missing one is a warning and the rest of the group plays.
TEST_F(Tweens, GroupTargetsAreFoundWhenTheGroupStarts) {
  Object& made = engine_->create("Made");
  // Answers true although one of the two targets is missing: the group as a whole has started.
  EXPECT_TRUE(tweens_->startGroup("late"));
  auto warnings = eventsOf(*engine_, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find("\"Nobody\""), std::string::npos);
  steps(30);
  EXPECT_EQ(made.position().y, 3);
}

}  // namespace

// Paused (a time scale of 0), game-time tweens and groups hold where they are
// and go on when resumed; a real-time tween runs through the pause.
TEST_F(Tweens, APauseHoldsGameTimeTweensButNotRealTimeOnes) {
  tweens_->moveAxis(obj("A"), 0, 1, 1).ease(engine::Ease::Linear);
  // The axis is a world one, and Kid begins at world y 2 because of its parent, so this tween
  // covers 2 to 3.
  tweens_->moveAxis(obj("Kid"), 1, 3, 1).ease(engine::Ease::Linear).realTime();
  steps(30);  // half of each
  EXPECT_NEAR(obj("A").position().x, 0.5f, 1e-4f);
  engine_->clock().setTimeScale(0);
  // These 30 frames add nothing to game time but 0.5 s to real time, exactly the half that Kid's
  // tween had left.
  steps(30);
  EXPECT_NEAR(obj("A").position().x, 0.5f, 1e-4f) << "held while paused";
  EXPECT_FLOAT_EQ(obj("Kid").position().y, 3) << "the real-time tween ended on time";
  EXPECT_FALSE(tweens_->isTweening(obj("Kid")));
  engine_->clock().setTimeScale(1);
  // A's tween still needs 30 frames of game time, so after 29 it is just short and the next one
  // finishes it, 90 frames after it was made.
  steps(29);
  EXPECT_LT(obj("A").position().x, 1);
  steps(1);
  EXPECT_FLOAT_EQ(obj("A").position().x, 1) << "resumed, it ends later by the pause";
}
