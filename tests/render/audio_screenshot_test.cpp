// Sound through SDL_mixer (on SDL's dummy audio device, or none at all)
// and the driver's screenshot command of headless runs.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/media/audio_source.h"
#include "platform/render/mixer_audio.h"
#include "platform/render/offscreen.h"
#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSounds = BIRYANI_SOURCE_DIR "/scenes/sounds/";

// Searches each event's fields as JSON text, so the needle may sit in any field or key. An event
// counts once however often it holds the needle.
int countLogs(engine::Engine& e, const std::string& needle) {
  int n = 0;
  for (auto& ev : e.log().events())
    if (ev.fields.dump().find(needle) != std::string::npos) ++n;
  return n;
}

TEST(MixerAudio, EachSourceStopsOnlyItsOwnSound) {
  // Set before the mixer is made, because SDL reads the variable when it starts audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Engine e;
  e.log().setEcho(nullptr);
  engine::Object& o = e.create("Speaker");
  auto& music = o.add<engine::AudioSource>();
  auto& click = o.add<engine::AudioSource>();
  {
    // The inner block ends the mixer's life before the variable is unset, and before the engine
    // whose log and sources it was given.
    engine::MixerAudio mixer(e.log());
    ASSERT_TRUE(mixer.deviceOpen()) << SDL_GetError();
    mixer.play(music, kSounds + "music_menu.wav", true);
    // Sounds of a second or more: the dummy device plays in real time, and a
    // short click could end while a busy machine holds this thread.
    mixer.play(click, kSounds + "fry.wav", false);
    mixer.playOneShot(click, kSounds + "served.wav", 1);
    // Counts all channels: the music, the frying and the one-shot, which plays beside its source's
    // own sound instead of replacing it.
    EXPECT_EQ(Mix_Playing(-1), 3);
    mixer.stop(music);
    EXPECT_EQ(Mix_Playing(-1), 2);                       // the other source and the one-shot play on
    mixer.stop(music);                                   // twice is harmless
    mixer.play(click, kSounds + "finished.wav", false);  // replaces what click played
    EXPECT_EQ(Mix_Playing(-1), 2);
    mixer.play(music, kSounds + "no_such_file.wav", true);  // a warning, once per file
    mixer.play(music, kSounds + "no_such_file.wav", true);
    EXPECT_EQ(countLogs(e, "no_such_file.wav"), 1);
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudio, NoDeviceMeansSilenceAndOneLine) {
  // SDL finds no driver of this name, so opening the device fails on machines with sound too.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Engine e;
  e.log().setEcho(nullptr);
  engine::Object& o = e.create("Speaker");
  auto& music = o.add<engine::AudioSource>();
  {
    engine::MixerAudio mixer(e.log());
    EXPECT_FALSE(mixer.deviceOpen());
    // With no device these calls must add no further line; the count of 1 below covers them and
    // the failed opening together.
    mixer.play(music, kSounds + "music_menu.wav", true);
    mixer.playOneShot(music, kSounds + "click.wav", 1);
    mixer.stop(music);
  }
  EXPECT_EQ(countLogs(e, "no audio device"), 1);
  unsetenv("SDL_AUDIODRIVER");
}

TEST(Screenshot, HeadlessRunsDrawOffScreen) {
  testing_support::SceneFolder folder;
  folder.addScene("Plain", {{"camera", {{"background", "#336699"}}}});
  auto e = testing_support::makeEngine(folder);
  ASSERT_EQ(e->openScene("Plain"), "");
  engine::Driver driver(*e);
  // The command is handed an off-screen way to draw, so no window or display is needed.
  engine::addScreenshotCommand(driver, engine::offscreenScreenshots(*e));
  fs::path out = fs::path(folder.path()) / "shot.png";

  // Without a width and height the picture is 1920 x 1080.
  json reply = driver.handle(json{{"cmd", "screenshot"}, {"path", out.string()}}.dump());
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  EXPECT_EQ(reply["width"], 1920);
  EXPECT_EQ(reply["height"], 1080);
  EXPECT_EQ(reply["frame"], 0);  // no frame was run for it
  // Reads the file back, so the pixels written are tested and not just the reply. A difference of
  // 2 per channel is allowed.
  render_test::Picture full(out.string());
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(full.width(), 1920);
  EXPECT_LE(render_test::distance(full.at(960, 540), {0x33, 0x66, 0x99}), 2);

  // A 16:9 game area 320 wide is 180 high, which leaves 60 of the 240 rows: a bar of 30 above and
  // one below. Row 5 lies in the upper one.
  reply = driver.handle(
      json{{"cmd", "screenshot"}, {"path", out.string()}, {"width", 320}, {"height", 240}}.dump());
  ASSERT_TRUE(reply["ok"]) << reply.dump();
  render_test::Picture small(out.string());
  EXPECT_EQ(small.width(), 320);
  EXPECT_EQ(small.height(), 240);
  EXPECT_LE(render_test::distance(small.at(160, 5), {0, 0, 0}), 2);  // the letterbox bar

  // Each request must be refused with an error that holds the given words: a missing or non-text
  // path, one size without the other, a size too small or not a number, and a folder that doesn't
  // exist.
  struct Bad {
    json request;
    const char* says;
  } bad[] = {
      {{{"cmd", "screenshot"}}, "path"},
      {{{"cmd", "screenshot"}, {"path", 7}}, "path"},
      {{{"cmd", "screenshot"}, {"path", out.string()}, {"width", 320}}, "both"},
      {{{"cmd", "screenshot"}, {"path", out.string()}, {"width", 8}, {"height", 8}}, "width"},
      {{{"cmd", "screenshot"}, {"path", out.string()}, {"width", "wide"}, {"height", 8}}, "width"},
      {{{"cmd", "screenshot"}, {"path", "/no/such/folder/shot.png"}}, "/no/such/folder/shot.png"},
  };
  for (const Bad& b : bad) {
    reply = driver.handle(b.request.dump());
    EXPECT_FALSE(reply["ok"]) << b.request.dump();
    // A reply without an error text reads as "", which holds none of the words and so fails the
    // check instead of throwing.
    EXPECT_NE(reply.value("error", "").find(b.says), std::string::npos) << reply.dump();
  }
}

}  // namespace
