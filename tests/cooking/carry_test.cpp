// The served plate, bowl and glass on every way out of the serving station
// and of "Eating": carried into "Eating" only, never two of one name, and
// the music "bg" kept or taken as each way says.
#include <gtest/gtest.h>

#include <functional>

#include "navigation/game_manager1.h"
#include "navigation/loading.h"
#include "platform/media/audio_source.h"
#include "tests/cooking/table_play.h"

namespace {

const std::vector<std::string> kServed = {"plate", "bowl", "glass"};

struct Way;

class Carry : public table_test::TablePlay {
 protected:
  // Music that came along from the earlier scenes, as in the flow.
  void bringMusic() {
    // The menu's music, as the loading screens bring it.
    engine::Object& bg = engine_->create("bg");
    bg.add<game::BgSoundScript>();
    bg.add<engine::AudioSource>().clip = "sounds/music_menu.wav";
    bg.keepAcrossLoads();
    music_ = &bg;
  }
  // Waits for the way to land: a new scene, or a moment when it stays.
  void land(const Way& w);
  engine::Ref<engine::Object> music_;
  std::map<std::string, engine::Ref<engine::Object>> holdServed() {
    std::map<std::string, engine::Ref<engine::Object>> held;
    for (const std::string& n : kServed) held[n] = &object(n);
    return held;
  }
  void expectOneOfEach(const std::string& way) {
    for (const std::string& n : kServed) EXPECT_EQ(engine_->findAll(n).size(), 1u) << way << ": " << n;
  }
};

struct Way {
  const char* name;
  std::function<void(Carry&)> take;
  const char* lands;   // the scene it ends in
  bool carried;        // the served objects that were there live on
  bool music;          // "bg" lives on
  bool stays = false;  // no scene change
};

void Carry::land(const Way& w) {
  if (w.stays) {
    run(0.8);  // a sprite button completes after its pressed frame
  } else {
    send({{"cmd", "until"}, {"trace", "scene-start"}, {"timeout", 3}});
    key("up");
    step();
  }
}

}  // namespace

TEST_F(Carry, EveryWayOutOfTheServingStation) {
  const std::vector<Way> ways = {
      {"back key", [](Carry& t) { t.key("down"); }, "Boiling", false, true},
      {"home", [](Carry& t) { t.click("home"); }, "Loading_br", false, false},
      {"pause home", [](Carry& t) { t.invoke("PauseMenu", "Home_Fun"); }, "MainMenu", false, true},
      {"pause back", [](Carry& t) { t.invoke("PauseMenu", "Back_Fun"); }, "Boiling", false, true},
      {"pause restart", [](Carry& t) { t.invoke("PauseMenu", "Restart_Fun"); }, "Toping_br", false, true},
      {"next", [](Carry& t) { t.invoke("Serving", "next"); }, "Eating", true, true},
  };
  for (const Way& w : ways) {
    open("Toping_br");
    bringMusic();
    invoke("Serving", "Plate_change", 1);
    run(0.1);
    auto held = holdServed();
    w.take(*this);
    land(w);
    for (const std::string& n : kServed) EXPECT_EQ(bool(held[n]), w.carried) << w.name << ": " << n;
    EXPECT_EQ(bool(music_), w.music) << w.name;
    if (std::string(w.lands) == "Toping_br" || w.carried) expectOneOfEach(w.name);
    if (std::string(w.lands) != "Toping_br" && !w.carried) {
      for (const std::string& n : kServed) EXPECT_EQ(engine_->find(n), nullptr) << w.name << ": " << n;
    }
  }
}

TEST_F(Carry, EveryWayOutOfEating) {
  const std::vector<Way> ways = {
      {"back key", [](Carry& t) { t.key("down"); }, "Toping_br", false, true},
      {"home", [](Carry& t) { t.click("home"); }, "Loading_br", false, true},
      {"pause home", [](Carry& t) { t.invoke("PauseMenu", "Home_Fun"); }, "MainMenu", false, true},
      {"pause back", [](Carry& t) { t.invoke("PauseMenu", "Back_Fun"); }, "Toping_br", false, true},
      {"pause restart", [](Carry& t) { t.invoke("PauseMenu", "Restart_Fun"); }, "Eating", true, true},
      {"rateus", [](Carry& t) { t.click("rate"); }, "Eating", false, false, true},
      {"moregames", [](Carry& t) { t.click("moregames"); }, "Eating", false, false, true},
  };
  for (const Way& w : ways) {
    open("Toping_br");
    bringMusic();
    serveAndEat(2, 1, 3);
    auto held = holdServed();
    int starts = static_cast<int>(events("scene-start").size());
    w.take(*this);
    land(w);
    EXPECT_EQ(engine_->sceneName(), w.lands) << w.name;
    for (const std::string& n : kServed) EXPECT_EQ(bool(held[n]), w.carried) << w.name << ": " << n;
    EXPECT_EQ(bool(music_), w.music) << w.name;
    if (w.carried) {
      expectOneOfEach(w.name);
      EXPECT_EQ(static_cast<int>(events("scene-start").size()), starts + 1) << w.name;
      EXPECT_EQ(spriteOf("plate"), "art/plate_3.svg") << w.name << ": the same served dish";
      EXPECT_EQ(spriteOf("juice"), "art/juice_4.svg") << w.name;
    } else if (std::string(w.lands) == "Toping_br") {
      expectOneOfEach(w.name);  // the station's own, fresh
    } else {
      for (const std::string& n : kServed) EXPECT_EQ(engine_->find(n), nullptr) << w.name << ": " << n;
    }
  }
}

TEST_F(Carry, AGlassStillSlidingFinishesItsSlideInEating) {
  open("Toping_br");
  invoke("Serving", "Plate_change", 0);
  invoke("Serving", "sauce_change", 0);
  run(1);
  invoke("Serving", "juice_change", 2);
  invoke("Serving", "next");  // leaves 0.5 s later, the slide 0.1 s under way
  send({{"cmd", "until"}, {"scene", "Eating"}, {"timeout", 2}});
  EXPECT_LT(object("glass").localPosition().y, -2.f) << "still on its way";
  run(0.6);
  EXPECT_NEAR(object("glass").localPosition().y, -1.25f, 1e-4);
  EXPECT_NEAR(object("glass").localPosition().x, 1.53f, 1e-4);
  EXPECT_EQ(spriteOf("juice"), "art/juice_3.svg");
}
