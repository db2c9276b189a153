#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/toolkit_sprite.h"
#include "tests/sprites/sprite_fixture.h"

using engine::SpriteAnimator;
using nlohmann::json;
using testing_support::SceneFolder;

namespace {

// Counts the animation's "hit" events and notes the frame each saw.
class HitCounter : public engine::Behaviour {
 public:
  int hits = 0;
  std::string seen;
  void hit() {
    ++hits;
    seen = object().get<SpriteAnimator>()->currentFrameName();
  }
  static void describe(engine::TypeBuilder<HitCounter>& t) { t.op("hit", &HitCounter::hit); }
};

struct Animated {
  SceneFolder folder;
  std::unique_ptr<engine::Engine> engine;
  SpriteAnimator* animator = nullptr;

  explicit Animated(json spec = {{"type", "SpriteAnimator"}}, double dt = 1.0 / 60) {
    sprite_tests::writeArt(folder);
    folder.addScene("S",
                    {{"objects",
                      {{{"name", "x"},
                        {"components",
                         {{{"type", "ToolkitSprite"}, {"collection", "sprites/cook.json"}, {"frame", "d"}},
                          spec,
                          {{"type", "HitCounter"}}}}}}}});
    engine = testing_support::makeEngine(folder, {.dt = dt});
    engine->registry().add<HitCounter>("HitCounter");
    std::string err = engine->openScene("S");
    EXPECT_EQ(err, "");
    animator = engine->find("x")->get<SpriteAnimator>();
  }
  std::string frame() const { return animator->currentFrameName(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step();
  }
};

}  // namespace

// At 10 fps each clip frame lasts 0.1 s whatever the frame time.
TEST(SpriteAnimator, FramesFollowGameTime) {
  for (double dt : {1.0 / 60, 1.0 / 30, 0.05}) {
    Animated a({{"type", "SpriteAnimator"}}, dt);
    EXPECT_FALSE(a.animator->isPlaying());
    EXPECT_EQ(a.frame(), "d");  // the scene's frame until something plays
    a.animator->play();         // no default named: the first clip, "walk" (a b c)
    EXPECT_EQ(a.animator->clipName(), "walk");
    EXPECT_EQ(a.frame(), "a");  // shown at once
    struct Step {
      double at;
      const char* frame;
    } timeline[] = {{0.05, "a"}, {0.1, "b"}, {0.15, "b"}, {0.2, "c"}, {0.3, "a"}, {0.45, "b"}, {1.0, "b"}};
    for (const Step& s : timeline) {
      while (a.engine->clock().time() < s.at - 1e-9) a.engine->step();
      EXPECT_EQ(a.frame(), s.frame) << "dt " << dt << " at " << s.at;
    }
    EXPECT_TRUE(a.animator->isPlaying());
  }
}

TEST(SpriteAnimator, PlayContinuesAndDoesNotRestart) {
  Animated a({{"type", "SpriteAnimator"}, {"defaultClip", "once"}});
  a.animator->play();  // the default clip the first time
  EXPECT_EQ(a.animator->clipName(), "once");
  EXPECT_EQ(a.frame(), "b");
  a.frames(8);
  EXPECT_EQ(a.frame(), "c");
  a.animator->play();        // continues
  a.animator->play("once");  // already playing: no restart
  a.frames(4);               // 12 frames in all: the third frame
  EXPECT_EQ(a.frame(), "d");

  a.animator->play("walk");  // another clip starts from its first frame
  EXPECT_EQ(a.animator->clipName(), "walk");
  EXPECT_EQ(a.frame(), "a");
  a.frames(6);
  EXPECT_EQ(a.frame(), "b");
  a.animator->play();  // play() now continues "walk", not the default
  EXPECT_EQ(a.animator->clipName(), "walk");
  EXPECT_EQ(a.frame(), "b");

  EXPECT_FALSE(a.animator->play("nope"));
  EXPECT_EQ(a.animator->clipName(), "walk");
  EXPECT_TRUE(a.animator->isPlaying());
  EXPECT_TRUE(testing_support::eventsOf(*a.engine, "warning").size() >= 1);
}

TEST(SpriteAnimator, PauseResumeStop) {
  Animated a;
  a.animator->play("walk");
  a.frames(8);  // "b", 2 frames into it
  a.animator->pause();
  EXPECT_TRUE(a.animator->isPaused());
  EXPECT_TRUE(a.animator->isPlaying());
  a.frames(30);
  EXPECT_EQ(a.frame(), "b");
  a.animator->play();  // does not lift a pause, nor restart
  a.frames(10);
  EXPECT_EQ(a.frame(), "b");
  a.animator->resume();
  EXPECT_FALSE(a.animator->isPaused());
  a.frames(3);
  EXPECT_EQ(a.frame(), "b");  // 11 frames of play
  a.frames(1);
  EXPECT_EQ(a.frame(), "c");  // 12

  a.animator->stop();
  EXPECT_FALSE(a.animator->isPlaying());
  a.frames(20);
  EXPECT_EQ(a.frame(), "c");  // stop keeps the frame
  a.animator->resume();       // nothing to resume
  EXPECT_FALSE(a.animator->isPlaying());
  a.animator->play();  // the stopped clip again, from its start
  EXPECT_TRUE(a.animator->isPlaying());
  EXPECT_EQ(a.frame(), "a");
}

TEST(SpriteAnimator, OnceClipStopsOnItsLastFrame) {
  Animated a;
  a.animator->play("once");  // b c d at 10 fps
  struct Step {
    int frames;
    const char* frame;
    bool playing;
  } steps[] = {{5, "b", true}, {1, "c", true},  {6, "d", true},
               {5, "d", true}, {1, "d", false}, {30, "d", false}};
  int total = 0;
  for (const Step& s : steps) {
    a.frames(s.frames);
    total += s.frames;
    EXPECT_EQ(a.frame(), s.frame) << "after " << total << " frames";
    EXPECT_EQ(a.animator->isPlaying(), s.playing) << "after " << total << " frames";
  }
  a.animator->play();  // an ended clip starts over
  EXPECT_EQ(a.frame(), "b");
  EXPECT_TRUE(a.animator->isPlaying());
}

TEST(SpriteAnimator, StartedInAFrameAdvancesFromTheNext) {
  // playAutomatically plays in the scene-start calls of the first frame;
  // that frame does not count towards the clip.
  Animated a({{"type", "SpriteAnimator"}, {"defaultClip", "walk"}, {"playAutomatically", true}});
  EXPECT_FALSE(a.animator->isPlaying());
  a.frames(1);
  EXPECT_TRUE(a.animator->isPlaying());
  EXPECT_EQ(a.frame(), "a");
  a.frames(5);
  EXPECT_EQ(a.frame(), "a");
  a.frames(1);
  EXPECT_EQ(a.frame(), "b");
}

TEST(SpriteAnimator, FrameEventsInvokeOperations) {
  Animated a;
  auto* counter = a.engine->find("x")->get<HitCounter>();
  a.animator->play("hit");  // a, then b with "hit"; 0.2 s a loop
  a.frames(5);
  EXPECT_EQ(counter->hits, 0);
  a.frames(1);
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->seen, "b");  // the event sees its frame shown
  a.frames(60);                   // five more loops
  EXPECT_EQ(counter->hits, 6);

  // A disabled animator stands still and runs no events.
  a.animator->setEnabled(false);
  a.frames(60);
  EXPECT_EQ(counter->hits, 6);
  a.animator->setEnabled(true);
  a.frames(12);
  EXPECT_EQ(counter->hits, 7);
}

TEST(SpriteAnimator, DriverReportsClipAndFrame) {
  Animated a({{"type", "SpriteAnimator"}, {"defaultClip", "walk"}});
  engine::Driver driver(*a.engine);
  engine::installPlatformCommands(driver);
  auto observed = [&] {
    json reply = driver.handle(R"({"cmd": "object", "name": "x"})");
    for (auto& c : reply["components"])
      if (c["type"] == "SpriteAnimator") return c;
    return json();
  };
  json before = observed();
  EXPECT_EQ(before["clip"], "");
  EXPECT_EQ(before["playing"], false);
  EXPECT_EQ(before["frame"], "d");
  EXPECT_EQ(before["defaultClip"], "walk");

  a.animator->play();
  driver.handle(R"({"cmd": "run", "seconds": 0.1})");
  json after = observed();
  EXPECT_EQ(after["clip"], "walk");
  EXPECT_EQ(after["playing"], true);
  EXPECT_EQ(after["paused"], false);
  EXPECT_EQ(after["frame"], "b");
}
