// Playing a sound or a burst by name: it plays when the scene has it, and a
// missing object or part gets one warning naming who asked, and nothing else.
#include "navigation/lookup.h"

#include <gtest/gtest.h>

#include <functional>

#include "cooking/sound_cue.h"
#include "platform/core/engine.h"
#include "tests/media/wav_bytes.h"
#include "tests/support/scene_folder.h"

namespace {

using nlohmann::json;
using testing_support::eventsOf;

// A small scene where each name has one part and lacks the other: "beep" can sound but not burst,
// "spark" the reverse. The "asker" object supplies the behaviour on whose behalf the lookups are
// made, and the trace tells what played and what was warned of.
class PlayByName : public ::testing::Test {
 public:
  void SetUp() override {
    folder.writeFile("sounds/beep.wav", media_test::wavBytes(0.25));
    auto object = [](const char* name, json component) {
      return json{{"name", name}, {"components", json::array({component})}};
    };
    e = testing_support::openObjects(folder, "Sounds",
                                     {object("asker", {{"type", "SoundCue"}}),
                                      object("beep", {{"type", "AudioSource"}, {"clip", "sounds/beep.wav"}}),
                                      object("spark", {{"type", "ParticleEmitter"}})});
    e->step();
    asker = e->find("asker")->get<game::SoundCue>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
    // asker without a check.
    ASSERT_NE(asker, nullptr);
  }

  // Covers the whole trace since the engine opened, oldest first, so a test that makes several
  // calls has to compare counts before and after.
  std::vector<std::string> warnings() const {
    std::vector<std::string> texts;
    for (const auto& w : eventsOf(*e, "warning")) texts.push_back(w.fields.value("text", ""));
    return texts;
  }
  std::size_t played() const { return eventsOf(*e, "sound").size() + eventsOf(*e, "emitter").size(); }

  // Declared before the engine, so it is destroyed after it and the scene's files outlast their
  // user.
  testing_support::SceneFolder folder;
  std::unique_ptr<engine::Engine> e;
  // Not owned: it points into the scene of e and dangles once that object is destroyed.
  game::SoundCue* asker = nullptr;
};

TEST_F(PlayByName, PlaysTheSoundAndTheBurstTheSceneHas) {
  game::playSound(*asker, "beep");
  game::playBurst(*asker, "spark");
  // The overload that is handed the object itself, so no search by name takes place.
  game::playSound(*asker, *e->find("beep"));
  auto sounds = eventsOf(*e, "sound");
  auto bursts = eventsOf(*e, "emitter");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].fields["object"], "beep");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].fields["object"], "spark");
  EXPECT_TRUE(warnings().empty());
}

// All six cases share one engine. Each must add exactly one warning with the exact text, and the
// count of things played is checked once at the end for all of them.
TEST_F(PlayByName, AMissingObjectOrPartGetsOneWarningAndPlaysNothing) {
  struct Case {
    const char* what;
    std::function<void(PlayByName&)> call;
    std::string warning;
  } cases[] = {
      {"no object", [](PlayByName& t) { game::playSound(*t.asker, "nobody"); },
       "SoundCue of \"asker\": no object \"nobody\" in the scene"},
      {"no audio source", [](PlayByName& t) { game::playSound(*t.asker, "spark"); },
       "SoundCue of \"asker\": \"spark\" has no AudioSource"},
      {"no audio source on the object given",
       [](PlayByName& t) { game::playSound(*t.asker, *t.e->find("spark")); },
       "SoundCue of \"asker\": \"spark\" has no AudioSource"},
      {"no emitter", [](PlayByName& t) { game::playBurst(*t.asker, "beep"); },
       "SoundCue of \"asker\": \"beep\" has no ParticleEmitter"},
      {"no emitter, asked for its part",
       [](PlayByName& t) { EXPECT_EQ(game::burstOf(*t.asker, "beep"), nullptr); },
       "SoundCue of \"asker\": \"beep\" has no ParticleEmitter"},
      {"a step no behaviour runs",
       [](PlayByName& t) {
         // A caller made from an engine and a plain label: the warning starts with that label
         // alone, without the "of" and object name that a behaviour gets.
         game::playBurst({*t.e, "kf"}, "nobody");
       },
       "kf: no object \"nobody\" in the scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t before = warnings().size();
    c.call(*this);
    auto after = warnings();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), c.warning);
  }
  EXPECT_EQ(played(), 0u);
}

TEST_F(PlayByName, ACallerKeptPastItsBehaviourStillNamesIt) {
  // Must be made while the behaviour still exists. After the destroy below, asker may no longer be
  // used, but this copy can still find sounds and name its origin in a warning.
  game::Caller kept(*asker);
  e->destroy(*e->find("asker"));
  e->step();
  ASSERT_EQ(e->find("asker"), nullptr);
  game::playSound(kept, "beep");
  game::playSound(kept, "nobody");
  EXPECT_EQ(eventsOf(*e, "sound").size(), 1u);
  EXPECT_EQ(warnings(), std::vector<std::string>{"SoundCue of \"asker\": no object \"nobody\" in the scene"});
}

// Quiet silences the warnings only. The results stay the same: a pointer for a part that exists,
// null both for a missing object and for an object without the part.
TEST_F(PlayByName, AQuietCallerFindsWhatIsThereAndWarnsOfNothing) {
  game::Caller quiet(*asker);
  quiet.quiet = true;
  EXPECT_NE(game::soundOf(quiet, "beep"), nullptr);
  EXPECT_EQ(game::soundOf(quiet, "nobody"), nullptr);
  EXPECT_EQ(game::burstOf(quiet, "beep"), nullptr);
  EXPECT_TRUE(warnings().empty());
}

}  // namespace
