// What lies around the pours and stirs of "Mixing" and "Boiling": the stove
// knob, the recipe book, the hand-over, the way home and the back key.
#include <gtest/gtest.h>

#include "navigation/game_manager1.h"
#include "navigation/sprite_button.h"
#include "platform/media/particle_emitter.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "tests/cooking/cooking_support.h"
#include "tests/cooking/pan_support.h"

namespace {

using cooking_test::near;
using game::GameManager1;

// The tests take their times from the event log, not from the moment of the click call, so a delay
// is measured from the press as the game recorded it.
class Station : public pan_test::PanPlay {
 protected:
  // The time the named button invoked its operation (its pressed sound).
  double pressedAt(const std::string& button, int nth = 0) {
    // Other sounds from the same object are dropped, and nth counts from 0 among the presses that
    // remain. With too few presses the result is -1, which the callers rule out with ASSERT_GE
    // before using it as a time.
    auto found = events("sound", "object", button);
    std::vector<double> pressed;
    for (auto& e : found)
      if (e.fields["clip"] == "sounds/pop.wav") pressed.push_back(e.time);
    return nth < static_cast<int>(pressed.size()) ? pressed[nth] : -1;
  }
  // Starting group "30" directly brings the button in without playing the pours and the stir
  // first.
  void bringNext() {
    engine_->system<engine::Tweens>()->startGroup("30");
    ASSERT_TRUE(waitForRest("next", 3));
  }
  // The timeout runs on the game's clock. The scene is compared once more after the loop, so a
  // change on the last step still counts, and a scene already reached needs no step.
  bool runUntilScene(const std::string& scene, double timeout) {
    double end = now() + timeout;
    while (engine_->sceneName() != scene && now() < end) step();
    return engine_->sceneName() == scene;
  }
  // The music the loading scene brings, as if it had come along.
  engine::Ref<engine::Object> keepMusic() {
    // The station scenes hold no "bg" of their own, so the test makes one and keeps it across
    // loads. The Ref tests false once the object is destroyed, which is how the caller sees that
    // the music has gone.
    engine::Object& bg = engine_->create("bg");
    bg.keepAcrossLoads();
    return &bg;
  }
};

TEST_F(Station, TheKnobLightsTheStoveAndBringsThePanOnce) {
  for (const char* scene : {"Mixing", "Boiling"}) {
    SCOPED_TRACE(scene);
    open(scene);
    engine::Vec3 start = at("pan");
    EXPECT_GE(std::abs(start.x - 0.096f), 1) << "the pan starts away from the burner";
    click("b2");
    // The flame and the group must carry exactly this time, so they have to start in the same
    // frame as the press. The later checks count from it too.
    double t0 = pressedAt("b2");
    ASSERT_GE(t0, 0);
    EXPECT_FALSE(object("b2").get<game::SpriteButton>()->enabled());
    EXPECT_FALSE(object("finger").get<engine::SpriteRenderer>()->enabled());
    EXPECT_DOUBLE_EQ(timeOf("emitter", "object", "fir"), t0);
    EXPECT_DOUBLE_EQ(timeOf("group", "id", "1"), t0);
    runTo(t0 + 0.5);
    EXPECT_NEAR(tiltOf("b2"), -50, 1e-3);
    // The pan is looked at on both sides of its move: still at its start after 1 s, on the burner
    // after 2 s.
    runTo(t0 + 1);
    EXPECT_TRUE(near(at("pan"), start)) << "the pan waits 1 s";
    runTo(t0 + 2);
    EXPECT_TRUE(near(object("pan").localPosition(), {0.096f, -0.654f, 0}));
    // The button is disabled by now. The 2.5 s that follow would be enough for a second flame or
    // group to reach the log, and the counts must still be 1.
    click("b2");
    run(2.5);
    EXPECT_EQ(count("emitter", "object", "fir"), 1);
    EXPECT_EQ(count("group", "id", "1"), 1);
    EXPECT_TRUE(object("fir").get<engine::ParticleEmitter>()->isEmitting()) << "the flame burns on";
    // The message is built on failure alone, when the list has at least one entry to index.
    EXPECT_TRUE(warnings().empty()) << warnings()[0];
  }
}

TEST_F(Station, TheBookOpensOnce) {
  open("Mixing");
  auto* cover = object("Menu book").get<engine::SpriteRenderer>();
  auto* top = object("book_top").get<engine::SpriteRenderer>();
  EXPECT_EQ(cover->sprite.path, "art/book_closed.svg");
  EXPECT_TRUE(top->sprite.empty());
  click("Menu book");
  EXPECT_EQ(cover->sprite.path, "art/book_open.svg");
  EXPECT_EQ(top->sprite.path, "art/book_top.svg");
  EXPECT_FALSE(object("Menu book").get<game::SpriteButton>()->enabled());
  // The count is taken after the first press, so whatever the second one logs shows up as a
  // difference.
  std::size_t before = gameEvents();
  click("Menu book");
  run(0.5);
  EXPECT_EQ(gameEvents(), before) << "a second press does nothing";
}

TEST_F(Station, TheDriverReportsTheStationsFields) {
  open("Mixing");
  auto reply = send({{"cmd", "object"}, {"name", "Mixing"}});
  // Without this flag the test would pass with no mixing_br in the reply, as the checks inside the
  // loop would not run.
  bool seen = false;
  for (auto& c : reply["components"])
    if (c["name"] == "mixing_br") {
      EXPECT_EQ(c["Book"], "art/book_open.svg");
      EXPECT_EQ(c["book_top"], "art/book_top.svg");
      seen = true;
    }
  EXPECT_TRUE(seen) << reply.dump();
  open("Boiling");
  reply = send({{"cmd", "object"}, {"name", "Boiling"}});
  // dump() without an indent writes no spaces, so the key and its value can be searched for as one
  // piece of text.
  EXPECT_NE(reply.dump().find("\"boiling_rice\":\"art/boiling_rice.svg\""), std::string::npos)
      << reply.dump();
}

TEST_F(Station, NextHandsOverAfterOnePointEightSeconds) {
  struct Case {
    const char* scene;
    const char* target;
    // The two effects belong to "Mixing"; for "Boiling" the same counts must be 0.
    bool effects;
  };
  for (const Case& c : {Case{"Mixing", "Boiling", true}, Case{"Boiling", "Toping_br", false}}) {
    SCOPED_TRACE(c.scene);
    open(c.scene);
    bringNext();
    click("next");
    double t0 = pressedAt("next");
    ASSERT_GE(t0, 0);
    EXPECT_EQ(count("emitter", "object", "final"), c.effects ? 1 : 0);
    EXPECT_EQ(count("sound", "object", "line"), c.effects ? 1 : 0);
    if (c.effects) {
      EXPECT_DOUBLE_EQ(timeOf("emitter", "object", "final"), t0);
    }
    run(0.5);
    // If this press restarted the wait, the request would come at t0 + 2.3 instead of t0 + 1.8.
    click("next");  // pressed again while waiting
    double request = -1;
    while (engine_->sceneName() == c.scene && now() < t0 + 3) {
      step();
      // timeOf is asked after each step until it finds a request, so the first time found is the
      // one kept. The 3 s limit ends the loop if none comes.
      if (request < 0) request = timeOf("scene-request", "scene", "Loading_br");
    }
    EXPECT_NEAR(request, t0 + 1.8, 1e-6);
    EXPECT_EQ(engine_->sceneName(), "Loading_br");
    EXPECT_EQ(GameManager1::Instance().Scene_name, c.target);
    EXPECT_EQ(count("scene-request", "scene", "Loading_br"), 1) << "the second wait ends with the scene";
  }
}

TEST_F(Station, HomeLeavesThroughTheLoadingSceneForTheSelection) {
  for (const char* scene : {"Mixing", "Boiling"}) {
    SCOPED_TRACE(scene);
    open(scene);
    engine::Ref<engine::Object> music = keepMusic();
    step();
    click("home");
    EXPECT_EQ(engine_->sceneName(), "Loading_br");
    EXPECT_FALSE(music) << "the music that came along is gone";
    EXPECT_EQ(GameManager1::Instance().Scene_name, "Home");
    // The name "Home" is not the scene that opens: by way of the loading scene it leads to
    // "Selection_br", with one interstitial on the way.
    ASSERT_TRUE(runUntilScene("Selection_br", 8));
    EXPECT_EQ(events("ad", "kind", "interstitial").size(), 1u);
  }
}

TEST_F(Station, HomeDuringNextsWaitLeavesAtOnce) {
  open("Mixing");
  bringNext();
  click("next");
  run(0.5);
  click("home");
  double home = pressedAt("home");
  EXPECT_DOUBLE_EQ(timeOf("scene-request", "scene", "Loading_br"), home);
  EXPECT_EQ(engine_->sceneName(), "Loading_br");
  // This runs to 2.5 s after the press on next, well past its 1.8 s wait. A wait still alive would
  // have put "Boiling" in Scene_name and made a second request.
  run(2);
  EXPECT_EQ(GameManager1::Instance().Scene_name, "Home") << "the hand-over's wait ended with its scene";
  EXPECT_EQ(count("scene-request", "scene", "Loading_br"), 1);
}

TEST_F(Station, TheBackKeyLoadsTheSceneBelowOnceAHeldFrame) {
  struct Case {
    const char* scene;
    int below;
    const char* loaded;
  };
  // The request goes by index, one below the open scene: index 4 loads "Mixing", and from "Mixing"
  // itself the key asks for 3.
  for (const Case& c : {Case{"Mixing", 3, "cutting_br"}, Case{"Boiling", 4, "Mixing"}}) {
    SCOPED_TRACE(c.scene);
    open(c.scene);
    send({{"cmd", "key"}, {"key", "back"}, {"action", "down"}});
    // A single step lies between down and up, so the key is held for one frame and one request is
    // expected.
    step();
    send({{"cmd", "key"}, {"key", "back"}, {"action", "up"}});
    auto requests = events("scene-request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields["index"], c.below);
    EXPECT_EQ(engine_->sceneName(), c.loaded);
  }
}

TEST_F(Station, MissingPiecesAreWarnedOnceAndTheRestRuns) {
  open("Mixing");
  engine_->destroy(object("finger"));
  engine_->destroy(object("fir"));
  engine_->destroy(object("book_top"));
  engine_->destroy(object("final"));
  step();
  click("b2");
  click("Menu book");
  run(2.5);
  EXPECT_TRUE(near(object("pan").localPosition(), {0.096f, -0.654f, 0}));
  EXPECT_EQ(object("Menu book").get<engine::SpriteRenderer>()->sprite.path, "art/book_open.svg");
  bringNext();
  click("next");
  run(2);
  EXPECT_EQ(engine_->sceneName(), "Loading_br");
  // The whole list is compared, so an extra, repeated or reordered warning fails. The order
  // follows the presses: the knob misses "finger" and "fir", the book "book_top", and next
  // "final".
  EXPECT_EQ(warnings(),
            (std::vector<std::string>{"mixing_br of \"Mixing\": no object \"finger\" in the scene",
                                      "mixing_br of \"Mixing\": no object \"fir\" in the scene",
                                      "mixing_br of \"Mixing\": no object \"book_top\" in the scene",
                                      "mixing_br of \"Mixing\": no object \"final\" in the scene"}));
}

}  // namespace
