// The pause panel over a pour in "Mixing": three seconds with the panel open
// hold the whole scene still and start no sound while the music plays on and
// real time runs; after resuming, the pour ends as it would have, later by
// the pause.
#include <gtest/gtest.h>

#include <cstdint>

#include "navigation/loading.h"
#include "platform/media/audio_source.h"
#include "tests/cooking/cooking_support.h"
#include "tests/cooking/pan_support.h"
#include "tests/support/still_scene.h"

namespace {

using engine::Vec2;
using nlohmann::json;
using pan_test::kDt;

// The sounds of a pour's end and the frame its bowl has left, with the game
// time of each.
struct Ending {
  double doneTime = -1, pikTime = -1;
  std::int64_t doneFrame = -1, pikFrame = -1, goneFrame = -1;
  float layer = 0;
};

class PausedPour : public pan_test::PanPlay {
 protected:
  // The menu's music carried in, the oil bowl dragged into the pan: the
  // game time of the pour.
  double pour() {
    open("Mixing");
    engine::Object& bg = engine_->create("bg");
    bg.add<game::BgSoundScript>();
    auto& music = bg.add<engine::AudioSource>();
    music.clip = "sounds/music_menu.wav";
    music.loop = true;
    music.music = true;
    music.play();
    panInPlace();
    placeAtRest("oil");
    step();
    pourInto("oil", box("pan").centre());
    double t = timeOf("log", "text", "in pan");
    EXPECT_GE(t, 0) << "the oil did not pour";
    return t;
  }
  std::int64_t frame() const { return engine_->clock().frame(); }
  std::int64_t frameOf(const std::string& kind, const std::string& key, const std::string& value) const {
    auto found = events(kind, key, value);
    return found.empty() ? -1 : found.front().frame;
  }
  Ending finish() {
    Ending e;
    for (int i = 0; i < 600 && e.goneFrame < 0; ++i) {
      step();
      if (at("oil").x > 8 - 1e-4f) e.goneFrame = frame();
    }
    e.doneTime = timeOf("sound", "object", "done");
    e.pikTime = timeOf("emitter", "object", "pik");
    e.doneFrame = frameOf("sound", "object", "done");
    e.pikFrame = frameOf("emitter", "object", "pik");
    e.layer = scaleOf("oil_layer").x;
    return e;
  }
};

TEST_F(PausedPour, ThreeSecondsPausedHoldTheScene_AndThePourEndsLaterByThePause) {
  double t0 = pour();
  run(2.0);  // the layer grows, the bubbles stream
  Ending unpaused = finish();
  ASSERT_GE(unpaused.goneFrame, 0) << "the bowl never left";

  double t1 = pour();
  ASSERT_DOUBLE_EQ(t1, t0);
  run(2.0);
  ASSERT_GT(scaleOf("oil_layer").x, 0.05f) << "mid-pour";
  ASSERT_LT(scaleOf("oil_layer").x, 1.0f) << "mid-pour";
  send({{"cmd", "click"}, {"name", "Paused_Menu"}});
  step(6);
  std::int64_t paused = frameOf("log", "text", "Paused Fun Activate");
  ASSERT_GT(paused, 0);
  step(66);  // the panel has grown

  // The panel and the tap effect of the presses on it run on real time.
  const std::set<std::string> panel = {"PauseMenu", "TapEffect"};
  json before = testing_support::whatShows(*engine_, panel);
  json soundsBefore = testing_support::soundsPlaying(*engine_);
  json replyBefore = send({{"cmd", "step"}, {"frames", 0}});
  std::size_t traced = engine_->log().events().size();
  send({{"cmd", "run"}, {"seconds", 3}});
  json replyAfter = send({{"cmd", "step"}, {"frames", 0}});

  EXPECT_EQ(testing_support::whatShows(*engine_, panel), before) << "the scene moved behind the panel";
  EXPECT_EQ(replyAfter["time"], replyBefore["time"]) << "game time stands still";
  EXPECT_NEAR(replyAfter["realTime"].get<double>() - replyBefore["realTime"].get<double>(), 3, 1e-9);
  EXPECT_EQ(engine_->log().events().size(), traced) << "no sound, emitter or group started";
  json soundsAfter = testing_support::soundsPlaying(*engine_);
  ASSERT_TRUE(soundsBefore.contains("bg"));
  EXPECT_NEAR(soundsAfter["bg"].get<double>() - soundsBefore["bg"].get<double>(), 3, 1e-6)
      << "the music plays on";
  for (auto& [source, time] : soundsBefore.items())
    if (source != "bg") {
      EXPECT_EQ(soundsAfter[source], time) << source << ": an effect holds where it was";
    }

  send({{"cmd", "click"}, {"name", "P_Resume_X"}});
  step(6);
  std::int64_t resumed = frameOf("log", "text", "Resume Fun Activate");
  ASSERT_GT(resumed, paused);
  Ending later = finish();
  std::int64_t pause = resumed - paused;
  EXPECT_DOUBLE_EQ(later.doneTime, unpaused.doneTime) << "the same game time";
  EXPECT_DOUBLE_EQ(later.pikTime, unpaused.pikTime);
  EXPECT_EQ(later.doneFrame, unpaused.doneFrame + pause) << "later by the pause";
  EXPECT_EQ(later.pikFrame, unpaused.pikFrame + pause);
  EXPECT_EQ(later.goneFrame, unpaused.goneFrame + pause);
  EXPECT_FLOAT_EQ(later.layer, unpaused.layer);
}

TEST_F(PausedPour, APauseLiftsTheBowlHeldAtTheTime) {
  open("Mixing");
  panInPlace();
  placeAtRest("oil");
  step();
  Vec2 pan = box("pan").centre();
  grabAndMove("oil", {pan.x - 3, pan.y + 2});
  engine::Vec3 at0 = at("oil");
  ASSERT_LT(at0.x, restOf("oil").x - 1) << "the bowl follows the finger";
  send({{"cmd", "blur"}});  // a phone call, the finger still down
  step(2);
  // The pause lifts the press: the bowl goes back as when the finger lifts.
  engine::Vec3 lifted = at("oil");
  EXPECT_TRUE(cooking_test::near(lifted, restOf("oil"), 1e-3f));
  moveTo(pan);
  step(60);
  EXPECT_EQ(at("oil"), lifted) << "nothing follows the finger while paused";
  EXPECT_EQ(count("log", "text", "in pan"), 0);
  release(pan);
}

}  // namespace
