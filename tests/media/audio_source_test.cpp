/*
 * Checks how an AudioSource plays, stops and reports its clip, using small scenes built as JSON
 * and an engine stepped a frame at a time. The fixture writes two WAV files of known length, each
 * test opens sources that name them, and the calls on a source are then judged by the events the
 * engine recorded: "sound", "sound-stop" and "warning". Time passes only through step and runFor,
 * so the end of a clip can be checked to the frame. One test hangs a fake backend on the Audio
 * system to compare what a mixer hears with what is recorded, and the last reads the same state
 * through the driver.
 */
#include "platform/media/audio_source.h"

#include <gtest/gtest.h>

#include "platform/driver/driver.h"
#include "platform/media/audio.h"
#include "platform/platform.h"
#include "tests/media/wav_bytes.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;
using testing_support::eventsOf;
using testing_support::makeEngine;
using testing_support::runFor;
using testing_support::SceneFolder;

namespace {

// Every call the front end's mixer would get.
struct FakeBackend : engine::AudioBackend {
  // Borrowed, not owned: the engine takes the backend itself, so the list must be declared before
  // the engine in the test and outlive it.
  std::vector<std::string>* calls;
  explicit FakeBackend(std::vector<std::string>* c) : calls(c) {}
  void play(const engine::AudioSource& s, const std::string& file, bool loop) override {
    calls->push_back("play " + s.object().name() + " " + file + (loop ? " loop" : ""));
  }
  void stop(const engine::AudioSource& s) override { calls->push_back("stop " + s.object().name()); }
  // std::to_string writes six decimals, so a volume of 0.25 is logged as "0.250000".
  void playOneShot(const engine::AudioSource& s, const std::string& file, float volume) override {
    calls->push_back("shot " + s.object().name() + " " + file + " " + std::to_string(volume));
  }
};

// Takes the fields by value, so adding the type does not touch the caller's JSON. An inactive
// object still gets its component, which lets a test wake it later.
json source(const std::string& name, json fields, bool active = true) {
  fields["type"] = "AudioSource";
  return {{"name", name}, {"active", active}, {"components", json::array({fields})}};
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // At 60 frames a second tick lasts 15 frames and pop 30; the frame counts and run times in the
  // tests rest on these two lengths.
  void SetUp() override {
    folder.writeFile("sounds/tick.wav", media_test::wavBytes(0.25));
    folder.writeFile("sounds/pop.wav", media_test::wavBytes(0.5));
  }
  std::unique_ptr<engine::Engine> open(std::vector<json> objects) {
    return testing_support::openObjects(folder, "Sounds", objects);
  }
  // Neither lookup is checked, so the name must belong to an object that has an AudioSource.
  static engine::AudioSource& sourceOf(engine::Engine& e, const std::string& name) {
    return *e.find(name)->get<engine::AudioSource>();
  }
  // A member of the fixture, so the files outlive the engine that each test holds as a local.
  SceneFolder folder;
};

}  // namespace

TEST_F(AudioSourceTest, PlayRecordsTheSoundAndLastsTheClipsLength) {
  auto e = open({source("Click_1", {{"clip", "sounds/tick.wav"}})});
  e->step();
  auto& s = sourceOf(*e, "Click_1");
  EXPECT_FALSE(s.isPlaying());
  s.play();
  // The event is there as soon as play returns, with no step in between.
  ASSERT_EQ(eventsOf(*e, "sound").size(), 1u);
  EXPECT_EQ(eventsOf(*e, "sound")[0].fields, json({{"object", "Click_1"}, {"clip", "sounds/tick.wav"}}));
  // 0.25 s at 1/60 s a frame: still playing 14 frames on, over on the 15th.
  for (int i = 0; i < 14; ++i) e->step();
  EXPECT_TRUE(s.isPlaying());
  e->step();
  EXPECT_FALSE(s.isPlaying());
  s.stop();  // it ended by itself: no stop to record
  EXPECT_TRUE(eventsOf(*e, "sound-stop").empty());
}

// A stop leaves an event only if it cut a sound short. Of the three stops here, the first finds
// nothing started and the last finds the loop already ended, so one event remains.
TEST_F(AudioSourceTest, StopRecordsOnlyWhenItEndsASound) {
  auto e = open({source("fry", {{"clip", "sounds/pop.wav"}, {"loop", true}})});
  e->step();
  auto& s = sourceOf(*e, "fry");
  s.stop();
  EXPECT_TRUE(eventsOf(*e, "sound-stop").empty());
  s.play();
  runFor(*e, 3);  // six times the clip's length: a loop runs on
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  auto stops = eventsOf(*e, "sound-stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].fields, json({{"object", "fry"}}));
}

// The clip lasts 0.5 s, so without a restart it would be over 0.8 s after the first play. Both
// plays leave their own event.
TEST_F(AudioSourceTest, PlayingAgainRestartsTheClip) {
  auto e = open({source("pop", {{"clip", "sounds/pop.wav"}})});
  e->step();
  auto& s = sourceOf(*e, "pop");
  s.play();
  runFor(*e, 0.4);
  s.play();
  runFor(*e, 0.4);
  EXPECT_TRUE(s.isPlaying());  // 0.8 s after the first play, 0.4 s into the second
  EXPECT_EQ(eventsOf(*e, "sound").size(), 2u);
}

TEST_F(AudioSourceTest, PlayAtStartPlaysWhenFirstEnabledAndActive) {
  auto e = open({source("bg", {{"clip", "sounds/pop.wav"}, {"playAtStart", true}, {"loop", true}}),
                 source("later", {{"clip", "sounds/tick.wav"}, {"playAtStart", true}}, false),
                 source("quiet", {{"clip", "sounds/tick.wav"}})});
  // Read before any step: opening the scene is enough to start "bg". "later" is inactive and
  // "quiet" does not ask to play at start, so there is one event.
  auto sounds = eventsOf(*e, "sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].fields["object"], "bg");
  EXPECT_TRUE(sourceOf(*e, "bg").isPlaying());

  e->step();
  // Waking the object starts its sound within the call, so the count is checked without another
  // step.
  e->find("later")->setActive(true);
  EXPECT_EQ(eventsOf(*e, "sound").size(), 2u);
  e->find("later")->setActive(false);
  e->find("later")->setActive(true);  // only the first time
  EXPECT_EQ(eventsOf(*e, "sound").size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheTopWithTheirOwnClip) {
  auto e = open({source("button", {{"clip", "sounds/pop.wav"}})});
  e->step();
  auto& s = sourceOf(*e, "button");
  s.playOneShot("sounds/tick.wav");
  // With no argument the one-shot falls back on the source's own clip, here pop.wav.
  s.playOneShot();
  auto sounds = eventsOf(*e, "sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].fields["clip"], "sounds/tick.wav");
  EXPECT_EQ(sounds[1].fields["clip"], "sounds/pop.wav");
  EXPECT_EQ(sounds[0].fields["object"], "button");
  EXPECT_FALSE(s.isPlaying());  // a one-shot is not the source's clip playing
}

TEST_F(AudioSourceTest, ABackendHearsPlaysStopsAndOneShots) {
  // Declared ahead of the engine so that it is destroyed after it, as the backend writes here
  // through a pointer.
  std::vector<std::string> calls;
  auto e = open({source("drink", {{"clip", "sounds/pop.wav"}, {"loop", true}, {"volume", 0.5}})});
  // Set before the first play, so the fake hears every call the test makes on the source.
  e->system<engine::Audio>()->setBackend(std::make_unique<FakeBackend>(&calls));
  e->step();
  auto& s = sourceOf(*e, "drink");
  s.play();
  // The one-shot's volume is multiplied by the source's: 0.5 * 0.5 gives the 0.250000 expected
  // below.
  s.playOneShot("sounds/tick.wav", 0.5f);
  s.stop();
  s.play();
  e->find("drink")->setActive(false);  // falls silent, but that is no stop of the game's
  // The backend is handed full file paths, while the recorded events keep the path as the scene
  // names it.
  const std::string dir = folder.path() + "/sounds/";
  std::vector<std::string> expected = {"play drink " + dir + "pop.wav loop",
                                       "shot drink " + dir + "tick.wav 0.250000", "stop drink",
                                       "play drink " + dir + "pop.wav loop", "stop drink"};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(s.isPlaying());
  // The backend heard two stops but only the one asked for through stop() is recorded; hiding the
  // object adds none.
  EXPECT_EQ(eventsOf(*e, "sound-stop").size(), 1u);
}

TEST_F(AudioSourceTest, ASourceThatCannotPlayWarnsAndRecordsNothing) {
  auto e = open(
      {source("off", {{"clip", "sounds/pop.wav"}, {"enabled", false}}), source("empty", json::object())});
  e->step();
  sourceOf(*e, "off").play();
  sourceOf(*e, "empty").play();
  // The source has no clip, but this one-shot names its own, so the warning is about the missing
  // file and not about the clip.
  sourceOf(*e, "empty").playOneShot("sounds/none.wav");
  EXPECT_TRUE(eventsOf(*e, "sound").empty());
  auto warnings = eventsOf(*e, "warning");
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find("disabled or inactive"), std::string::npos);
  EXPECT_NE(warnings[1].fields["text"].get<std::string>().find("no clip"), std::string::npos);
  EXPECT_NE(warnings[2].fields["text"].get<std::string>().find("no sound file \"sounds/none.wav\""),
            std::string::npos);
}

TEST_F(AudioSourceTest, BadClipFieldsFailTheSceneWithTheField) {
  // The file exists, so its case fails on the content and not on a missing file.
  folder.writeFile("sounds/notes.txt", "not a sound");
  struct Case {
    json fields;
    const char* message;
  };
  // Each message is searched for within the error, so an entry may hold just the part that
  // matters, such as the field's name for a volume of 1.5.
  Case cases[] = {
      {{{"clip", "sounds/missing.wav"}}, "field \"AudioSource.clip\": no sound file \"sounds/missing.wav\""},
      {{{"clip", "sounds/notes.txt"}},
       "field \"AudioSource.clip\": sound file \"sounds/notes.txt\" is not a PCM WAV"},
      {{{"clip", "/etc/passwd"}}, "must be a path under the scenes folder"},
      {{{"clip", "../sounds/tick.wav"}}, "must not leave the scenes folder"},
      {{{"playAtStart", true}}, "field \"AudioSource.playAtStart\": playing at start needs a clip"},
      {{{"clip", "sounds/tick.wav"}, {"volume", 1.5}}, "field \"AudioSource.volume\""},
      {{{"clip", 3}}, "field \"AudioSource.clip\": expected a text"},
  };
  int n = 0;
  for (auto& c : cases) {
    std::string name = "Bad" + std::to_string(n++);
    // Every case gets its own scene name, Bad0, Bad1 and so on, and a fresh engine, so no case can
    // lean on the one before.
    folder.addScene(name, {{"objects", json::array({source("s", c.fields)})}});
    auto e = makeEngine(folder);
    std::string err = e->openScene(name);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // The error must also name the object, since a field name alone would not tell which source in
    // a scene is wrong.
    EXPECT_NE(err.find("object \"s\""), std::string::npos) << err;
  }
}

TEST_F(AudioSourceTest, TheDriverReportsClipPlayingAndLoop) {
  auto e = open({source("bg", {{"clip", "sounds/pop.wav"}, {"playAtStart", true}, {"loop", true}})});
  engine::Driver driver(*e);
  engine::installPlatformCommands(driver);
  json reply = driver.handle(R"({"cmd":"object","name":"bg"})");
  ASSERT_EQ(reply["components"].size(), 1u);
  json c = reply["components"][0];
  EXPECT_EQ(c["type"], "AudioSource");
  EXPECT_EQ(c["clip"], "sounds/pop.wav");
  EXPECT_EQ(c["playing"], true);
  EXPECT_EQ(c["loop"], true);
  // The sound started with the scene, before the driver was made, and is still listed.
  json sounds = driver.handle(R"({"cmd":"sounds"})");
  ASSERT_EQ(sounds["sounds"].size(), 1u);
  EXPECT_EQ(sounds["sounds"][0]["object"], "bg");
}
