// The settings panel and the stored switches "Sound", "Music" and "Vibration",
// played on the real scenes: the main menu's gear, the pause panel's gear,
// what each stored value does to the effects and the music, and bad values.
#include <gtest/gtest.h>

#include <optional>

#include "navigation/player_settings.h"
#include "tests/navigation/nav_support.h"
#include "tests/support/still_scene.h"

using nlohmann::json;
using testing_support::eventsOf;

namespace {

// Tests bring up a scene with open() and then play it through driver commands on the base class's
// engine_.
class Settings : public testing_support::DrivenSceneTest {
 protected:
  // The scene opened over a store that holds the given values.
  void open(const std::string& scene, const std::map<std::string, int>& stored = {}) {
    // The values go in before the scene opens, so whatever its behaviours read as they start is
    // already there. A key left out of the map stays absent, which is a different case from a
    // stored 0.
    auto engine = testing_support::gameEngine();
    for (auto& [key, value] : stored) engine->prefs().set(key, value);
    ASSERT_EQ(engine->openScene(scene), "");
    drive(std::move(engine));
    run(0.2);
  }
  void click(const std::string& name) {
    // The base class is named because this click() hides the inherited one; without the qualifier
    // it would call itself without end.
    DrivenScene::click(name);
    run(0.4);  // a sprite button acts once its press has played out
  }
  // Unlike click(), this adds no wait, so a test can look at the store and the labels before it
  // runs any more time.
  void ui(const std::string& name) { send({{"cmd", "ui"}, {"name", name}}); }
  std::string text(const std::string& name) {
    json reply = send({{"cmd", "object"}, {"name", name}});
    for (const json& c : reply["components"])
      if (c["type"] == "Text") return c["text"];
    return "";
  }
  bool musicPlaying() { return testing_support::soundsPlaying(*engine_).contains("bg"); }
  // Sound events of anything but the music.
  std::size_t effects(std::size_t since = 0) {
    // since is an index into all sound events, the music's included, and not a number of effects.
    // With the events bg, gear, gear, effects() and effects(1) both give 2 and effects(3) gives 0.
    std::size_t n = 0;
    auto all = eventsOf(*engine_, "sound");
    for (std::size_t i = since; i < all.size(); ++i) n += all[i].fields["object"] != "bg";
    return n;
  }
};

TEST_F(Settings, StoredValuesMuteTheEffectsAndTheMusic) {
  struct Case {
    std::optional<int> sound, music;
    bool effectsHeard, musicHeard;
    const char* warned;  // the key a warning names, or null
  };
  // An absent key counts as on. So does a value other than 0 and 1, such as 7 or -1, but that one
  // also brings a warning.
  const Case cases[] = {
      {std::nullopt, std::nullopt, true, true, nullptr},
      {1, 1, true, true, nullptr},
      {0, 1, false, true, nullptr},
      {1, 0, true, false, nullptr},
      {0, 0, false, false, nullptr},
      {7, 1, true, true, "\"Sound\""},
      {1, -1, true, true, "\"Music\""},
  };
  for (const Case& c : cases) {
    std::map<std::string, int> stored;
    if (c.sound) stored["Sound"] = *c.sound;
    if (c.music) stored["Music"] = *c.music;
    std::string name = "Sound " + (c.sound ? std::to_string(*c.sound) : "absent") + ", Music " +
                       (c.music ? std::to_string(*c.music) : "absent");
    open("MainMenu", stored);
    EXPECT_EQ(musicPlaying(), c.musicHeard) << name;
    // All sound events less the effects leaves the music's own: one start if it is heard, none if
    // it is muted.
    EXPECT_EQ(eventsOf(*engine_, "sound").size() - effects(), c.musicHeard ? 1u : 0u) << name;
    click("settings");  // its press and its completion each play a click
    EXPECT_EQ(effects() > 0, c.effectsHeard) << name;
    EXPECT_TRUE(object("S_Window").activeSelf()) << name << ": the gear opens the panel";
    EXPECT_EQ(text("S_SoundState"), c.effectsHeard ? "ON" : "OFF") << name;
    EXPECT_EQ(text("S_MusicState"), c.musicHeard ? "ON" : "OFF") << name;
    std::vector<std::string> w = warnings();
    if (c.warned) {
      ASSERT_EQ(w.size(), 1u) << name << ": one warning, however often the value is read";
      EXPECT_NE(w[0].find(c.warned), std::string::npos) << w[0];
    } else {
      // The message is evaluated only when the check fails, so w[0] is not touched while the list
      // is empty.
      EXPECT_TRUE(w.empty()) << name << ": " << w[0];
    }
    for (auto& [key, value] : stored)
      EXPECT_EQ(engine_->prefs().get(key), value) << name << ": left as it is";
  }
}

TEST_F(Settings, TheSwitchesStoreAndActAtOnce) {
  open("MainMenu");
  ASSERT_TRUE(musicPlaying());
  click("settings");
  ASSERT_TRUE(object("S_Window").activeSelf());

  ui("S_Music");
  EXPECT_EQ(engine_->prefs().get("Music"), 0);
  EXPECT_EQ(text("S_MusicState"), "OFF");
  run(0.1);
  EXPECT_FALSE(musicPlaying()) << "the music stops at once";
  std::size_t sounds = eventsOf(*engine_, "sound").size();
  run(2);
  EXPECT_FALSE(musicPlaying()) << "and stays off";
  ui("S_Music");
  EXPECT_EQ(engine_->prefs().get("Music"), 1);
  EXPECT_TRUE(musicPlaying()) << "back on, it starts again";
  EXPECT_EQ(eventsOf(*engine_, "sound").back().fields["object"], "bg");
  EXPECT_GT(eventsOf(*engine_, "sound").size(), sounds);

  ui("S_Sound");
  EXPECT_EQ(engine_->prefs().get("Sound"), 0);
  EXPECT_EQ(text("S_SoundState"), "OFF");
  // Taken after the effects went off, so a click of the switch itself cannot count. The total
  // includes the music, so the check after S_Close also shows that the music did not start again.
  std::size_t before = eventsOf(*engine_, "sound").size();
  ui("S_Vibration");
  EXPECT_EQ(engine_->prefs().get("Vibration"), 0);
  EXPECT_FALSE(game::PlayerSettings::of(*engine_).on("Vibration"));
  EXPECT_EQ(text("S_VibrationState"), "OFF");
  ui("S_Close");
  run(0.2);
  EXPECT_EQ(eventsOf(*engine_, "sound").size(), before) << "no click sound with the effects off";
  EXPECT_FALSE(object("S_Window").activeSelf());
  EXPECT_TRUE(musicPlaying());

  // The next scene keeps what was chosen.
  send({{"cmd", "call"}, {"name", "MainMenu"}, {"op", "Play"}});
  send({{"cmd", "until"}, {"scene", "Loading_br"}, {"timeout", 3}});
  run(0.5);
  // before serves as an index here: sound events from there on may be the music's, but none may be
  // an effect.
  EXPECT_EQ(effects(before), 0u);
}

TEST_F(Settings, ThePausePanelOpensThemAndComesBackWhenTheyClose) {
  open("Mixing");
  send({{"cmd", "call"}, {"name", "PauseMenu"}, {"op", "Paused_Fun"}});
  run(1.2);
  // The gear acts although the game clock is paused, since a sprite button's press plays in real
  // time.
  click("P_Settings");
  EXPECT_TRUE(object("S_Window").activeSelf());
  EXPECT_FALSE(object("P_Bg").activeSelf()) << "the settings show in its place";
  EXPECT_TRUE(engine_->clock().paused());
  ui("S_Close");
  run(0.1);
  EXPECT_FALSE(object("S_Window").activeSelf());
  EXPECT_TRUE(object("P_Bg").activeSelf());
  EXPECT_TRUE(object("P_Shade").activeSelf());
  EXPECT_TRUE(engine_->clock().paused());

  // Resuming with the settings open closes them too.
  click("P_Settings");
  ASSERT_TRUE(object("S_Window").activeSelf());
  send({{"cmd", "call"}, {"name", "PauseMenu"}, {"op", "Resume_Fun"}});
  run(0.1);
  EXPECT_FALSE(object("S_Window").activeSelf());
  // The shade is checked because P_Bg is already hidden while the settings show, so it would prove
  // nothing.
  EXPECT_FALSE(object("P_Shade").activeSelf());
  EXPECT_FALSE(engine_->clock().paused());
}

}  // namespace
