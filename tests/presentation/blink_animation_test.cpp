// BlinkAnimation on small fixture scenes, driven frame by frame at a fixed
// frame time: which picture each sprite shows, and when.
#include <gtest/gtest.h>

#include "presentation/blink_animation.h"
#include "tests/presentation/presentation_support.h"

namespace {

using presentation_test::json;

// These names must match the pictures that the Fixture constructor writes, because a frame without
// a file fails the scene load.
const json kFrames = {"art/f0.svg", "art/f1.svg", "art/f2.svg"};

// With no blink given, the object has just a renderer, which is what a target of a backward run
// needs. The outer braces make an array of one object, so that push_back can add the second
// component.
json spriteObject(const std::string& name, const json& blink = nullptr) {
  json components = {{{"type", "SpriteRenderer"}, {"sprite", "art/start.svg"}}};
  if (!blink.is_null()) components.push_back(blink);
  return {{"name", name}, {"components", components}};
}

// The wait of 0.5 s is 30 frames, and the change times expected below are multiples of it.
json blink(const json& frames, bool loop, const std::string& repeatTarget = "") {
  return {{"type", "BlinkAnimation"},
          {"animArray", frames},
          {"time", 0.5},
          {"loop", loop},
          {"repeatTarget", repeatTarget}};
}

// Tests call open(), then begin(), then watch(), since watch() measures from began_. A test that
// starts a backward run later sets began_ again itself, so that its times count from that start.
class Blink : public presentation_test::Fixture {
 protected:
  // Steps until `seconds` after the behaviour began (its first frame) and
  // notes every change of the object's sprite: {seconds after, sprite}.
  std::vector<std::pair<double, std::string>> watch(const std::string& object, double seconds) {
    std::vector<std::pair<double, std::string>> changes;
    // Only differences from this picture on are noted: a change made before the call is missed,
    // and so is setting the same picture again.
    std::string shown = sprite(object);
    // The small margin stops rounding in the summed frame times from adding one more step at the
    // end.
    while (engine_->clock().time() - began_ < seconds - 1e-9) {
      step();
      std::string now = sprite(object);
      if (now != shown) changes.push_back({engine_->clock().time() - began_, now});
      shown = now;
    }
    return changes;
  }
  void begin() {
    step();  // the scene's first frame: the behaviour begins
    began_ = engine_->clock().time();
  }
  // Clock time that watch() subtracts from each change.
  double began_ = 0;
};

// The size check guards the indexing below it. A failed ASSERT leaves only this helper, so the
// calling test carries on.
void expectChanges(const std::vector<std::pair<double, std::string>>& got,
                   const std::vector<std::pair<double, std::string>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << "change " << i;
    EXPECT_EQ(got[i].second, want[i].second) << "change " << i;
  }
}

TEST_F(Blink, ShowsEachFrameAfterItsWaitAndKeepsTheLastWithoutLoop) {
  open({spriteObject("Eyes", blink(kFrames, false))});
  begin();
  EXPECT_EQ(sprite("Eyes"), "art/start.svg");  // the initial sprite until the first wait ends
  // Watching runs to 4 s, five waits beyond the last frame, to show that nothing follows it.
  expectChanges(watch("Eyes", 4), {{0.5, "art/f0.svg"}, {1.0, "art/f1.svg"}, {1.5, "art/f2.svg"}});
  EXPECT_EQ(sprite("Eyes"), "art/f2.svg");
  EXPECT_TRUE(warnings().empty());
}

TEST_F(Blink, LoopingStartsOverATimeAfterTheLastFrame) {
  open({spriteObject("Eyes", blink(kFrames, true))});
  begin();
  // The step from the last frame back to the first takes one ordinary wait, 1.5 to 2.0, with no
  // extra pause. Watching ends at 3.1, before the next change would come at 3.5.
  expectChanges(watch("Eyes", 3.1), {{0.5, "art/f0.svg"},
                                     {1.0, "art/f1.svg"},
                                     {1.5, "art/f2.svg"},
                                     {2.0, "art/f0.svg"},
                                     {2.5, "art/f1.svg"},
                                     {3.0, "art/f2.svg"}});
}

TEST_F(Blink, EmptyListsNeverChangeTheSpriteAndALoopingOneStopsWithOneWarning) {
  open({spriteObject("Still", blink(json::array(), false)),
        spriteObject("Looping", blink(json::array(), true))});
  begin();
  // Two seconds cover four waits, and the looping object runs through the same frames, so a
  // warning repeated on each round would show in the exact list below.
  EXPECT_TRUE(watch("Still", 2).empty());
  EXPECT_EQ(sprite("Looping"), "art/start.svg");
  EXPECT_EQ(warnings(),
            std::vector<std::string>{"BlinkAnimation on \"Looping\" has no frames to loop; it stops"});
  // The game runs on: frames keep coming and nothing is left running.
  std::int64_t frame = engine_->clock().frame();
  step(10);
  EXPECT_EQ(engine_->clock().frame(), frame + 10);
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0u);
}

TEST_F(Blink, RepeatAnimationPlaysBackwardsOnItsTargetOnceAndSeveralRunAtOnce) {
  open({spriteObject("Source", blink(kFrames, false, "Target")), spriteObject("Target"),
        spriteObject("Other")});
  begin();
  // The argument-less operation, as a control's binding calls it, plays on repeatTarget.
  send({{"cmd", "call"}, {"name", "Source"}, {"op", "repeatAnimation"}});
  // The waits count from the operation, not from the scene's first frame, so the last picture
  // appears 0.5 s after this point.
  began_ = engine_->clock().time();
  expectChanges(watch("Target", 2.5), {{0.5, "art/f2.svg"}, {1.0, "art/f1.svg"}, {1.5, "art/f0.svg"}});

  // Code names the target; two backward runs overlap on two objects.
  auto* source = engine_->find("Source")->get<game::BlinkAnimation>();
  engine_->dispatch([&] { source->repeatAnimation("Other"); });
  step(15);  // 0.25 s later
  engine_->dispatch([&] { source->repeatAnimation("Target"); });
  began_ = engine_->clock().time();
  // Target still shows f0 from the first run, so f2 counts as a change again. The run on Other
  // began 0.25 s earlier and ends at 1.25 on this clock, inside the 1.6 s watched.
  auto changes = watch("Target", 1.6);
  EXPECT_EQ(sprite("Other"), "art/f0.svg");
  expectChanges(changes, {{0.5, "art/f2.svg"}, {1.0, "art/f1.svg"}, {1.5, "art/f0.svg"}});
  EXPECT_TRUE(warnings().empty());
}

TEST_F(Blink, BadTargetsAndAMissingRendererWarnOnceAndChangeNothing) {
  open({spriteObject("Source", blink(kFrames, false, "Nobody")),
        {{"name", "Bare"}, {"components", json::array()}},
        {{"name", "NoRenderer"}, {"components", {blink(kFrames, true)}}}});
  begin();
  send({{"cmd", "call"}, {"name", "Source"}, {"op", "repeatAnimation"}});
  auto* source = engine_->find("Source")->get<game::BlinkAnimation>();
  engine_->dispatch([&] { source->repeatAnimation("Bare"); });
  // 200 frames are over six waits of 0.5 s, enough for the looping object to warn again if it had
  // not stopped. The list below is in order of occurrence: NoRenderer warns in begin(), then come
  // the two calls.
  step(200);
  EXPECT_EQ(warnings(),
            (std::vector<std::string>{
                "BlinkAnimation on \"NoRenderer\" has no sprite renderer to animate",
                "BlinkAnimation on \"Source\": no object \"Nobody\" to play backwards on",
                "BlinkAnimation on \"Source\": \"Bare\" has no sprite renderer to play backwards on",
            }));
}

TEST_F(Blink, ATargetDestroyedMidWayEndsItsSequence) {
  open({spriteObject("Source", blink(kFrames, false, "Target")), spriteObject("Target")});
  begin();
  send({{"cmd", "call"}, {"name", "Source"}, {"op", "repeatAnimation"}});
  // 40 frames are about 0.67 s, between the first change at 0.5 and the second at 1.0, so the
  // sequence is waiting when its target goes.
  step(40);  // frame 2 is on the target
  EXPECT_EQ(sprite("Target"), "art/f2.svg");
  engine_->destroy(*engine_->find("Target"));
  // Two more seconds pass the remaining waits. Source's own forward run has ended by then too, so
  // the count must be zero.
  step(120);
  EXPECT_EQ(engine_->scheduler().runningSequences(), 0u);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(Blink, DriverReportsTheFields) {
  open({spriteObject("Eyes", blink(kFrames, true, "Eyes"))});
  json c = component("Eyes", "BlinkAnimation");
  EXPECT_EQ(c["animArray"], kFrames);
  EXPECT_EQ(c["time"], 0.5);
  EXPECT_EQ(c["loop"], true);
  EXPECT_EQ(c["repeatTarget"], "Eyes");
}

// Does without the Blink fixture, whose open() requires the scene to load.
TEST(BlinkScene, BadFramesOrTimeFailTheLoadNamingTheField) {
  struct Case {
    json blink;
    const char* says;
  } cases[] = {
      {{{"type", "BlinkAnimation"}, {"animArray", {"art/f0.svg", "art/missing.svg"}}},
       "field \"BlinkAnimation.animArray[1]\": no sprite file"},
      {{{"type", "BlinkAnimation"}, {"animArray", {""}}}, "field \"BlinkAnimation.animArray[0]\""},
      {{{"type", "BlinkAnimation"}, {"time", -1}}, "field \"BlinkAnimation.time\""},
  };
  for (const Case& c : cases) {
    testing_support::SceneFolder folder;
    folder.writeSvg("art/f0.svg", 8, 8);
    folder.addScene("Bad", {{"objects", {{{"name", "Eyes"}, {"components", {c.blink}}}}}});
    auto e = testing_support::makeEngine(folder);
    // openScene returns an empty string on success, in which the search below finds nothing, so a
    // scene that loads by mistake fails the test.
    std::string err = e->openScene("Bad");
    EXPECT_NE(err.find("object \"Eyes\": " + std::string(c.says)), std::string::npos) << err;
  }
}

}  // namespace
