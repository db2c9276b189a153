// The random-play soak: over the real scenes every invariant holds and the
// same seed plays the same game; a game that breaks one is caught, named,
// with the frame to replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/monkey.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::SceneFolder;

using testing_support::slurp;

// What one run of the game binary leaves: its exit code, its printed output and the text of its
// trace.
struct Played {
  int code;
  std::string out, trace;
};

// Each run gets a folder of its own, so it does not start from the preferences another run stored.
// Without that, two runs with one seed could differ. The trace is read while the folder is still
// in scope.
Played monkey(const std::string& flags) {
  SceneFolder tmp;
  Played r;
  std::string trace = tmp.path() + "/trace.jsonl";
  r.code = testing_support::runBiryani(
      "--headless " + flags + " --prefs " + tmp.path() + "/prefs.json --trace " + trace, "", r.out);
  r.trace = slurp(trace);
  return r;
}

TEST(Monkey, PlaysTheRealScenesWithEveryInvariantHeldAndRepeatsBySeed) {
  const std::string known = " --monkey-known " BIRYANI_SOURCE_DIR "/scripts/soak_known_warnings.txt";
  Played first = monkey("--monkey 120 --seed 11" + known);
  EXPECT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("monkey: seed 11, 120.0 seconds"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("every invariant held"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("scenes visited ("), std::string::npos) << first.out;
  // It got past the first scene, following the game's own routes or its own.
  std::size_t starts = 0;
  // Counts the matches; the ++at steps off the one just found, or the search would find it again
  // for ever.
  for (std::size_t at = 0; (at = first.trace.find("\"scene-start\"", at)) != std::string::npos; ++at)
    ++starts;
  EXPECT_GE(starts, 3u);

  Played again = monkey("--monkey 120 --seed 11" + known);
  // The same play, all but the process's own memory figure.
  auto played = [](std::string line) {
    return std::regex_replace(line, std::regex("memory [0-9.]+ MB"), "");
  };
  EXPECT_EQ(played(again.out), played(first.out));
  EXPECT_EQ(again.trace, first.trace);  // byte for byte
  // Another seed must hold the invariants too, yet play differently. This would fail if the seed
  // were ignored, which the comparison of equal seeds cannot notice.
  Played other = monkey("--monkey 120 --seed 12" + known);
  EXPECT_EQ(other.code, 0) << other.out;
  EXPECT_NE(other.trace, first.trace);
}

TEST(Monkey, RefusesToPlayAlongsideADriver) {
  std::string out;
  // Exit code 2 both times: once for the driver beside the monkey, and once for a monkey without
  // --headless.
  EXPECT_EQ(testing_support::runBiryani("--headless --monkey 10 --driver", "", out), 2);
  EXPECT_EQ(testing_support::runBiryani("--monkey 10", "", out), 2);
}

// Looks for an object that is not there at every press.
class Seeker : public engine::Behaviour {
 public:
  // Warns in every frame with a new press or a touch held, so the monkey's own input is what sets
  // it off.
  void update() override {
    if (input().pointerDown() || !input().touches().empty())
      warn("Seeker of \"s\": no object \"Ghost\" in the scene");
  }
};

// Keeps more objects across loads at every start: a leak across scene changes.
class Hoarder : public engine::Behaviour {
 public:
  // Each start adds 300 objects that outlive the scene, so the number grows whenever a scene
  // holding this behaviour starts again.
  void start() override {
    for (int i = 0; i < 300; ++i) engine().create("hoard").keepAcrossLoads();
  }
};

// The two types are registered before a scene is opened, because the scenes name them as
// components.
std::unique_ptr<engine::Engine> gameOf(SceneFolder& folder) {
  auto e = testing_support::makeEngine(folder);
  e->registry().add<Seeker>("Seeker");
  e->registry().add<Hoarder>("Hoarder");
  return e;
}

TEST(Monkey, NamesTheBrokenInvariantAndTheFrame) {
  struct Case {
    const char* behaviour;
    const char* broken;
  };
  for (const Case c :
       {Case{"Seeker", "a warning about a missing object: Seeker of \"s\": no object \"Ghost\""},
        Case{"Hoarder", "scene \"A\" started with"}}) {
    SCOPED_TRACE(c.behaviour);
    SceneFolder folder;
    folder.addScene("A", {{"objects", {{{"name", "s"}, {"components", {{{"type", c.behaviour}}}}}}}});
    // A second scene without the behaviour, so that there is somewhere to go from "A" and come
    // back.
    folder.addScene("B", {{"objects", json::array({{{"name", "b"}}})}});
    auto e = gameOf(folder);
    ASSERT_EQ(e->openScene("A"), "");
    engine::Driver driver(*e);
    engine::MonkeySettings settings;
    settings.seconds = 60;
    settings.seed = 3;
    settings.sceneStay = 1;
    settings.sceneLeave = 2;
    engine::MonkeyResult r = engine::Monkey(driver, settings).run();
    // Tests that the message starts with the expected text. What follows it, such as the object
    // count, is left open.
    EXPECT_EQ(r.broken.rfind(c.broken, 0), 0u) << r.broken;
    EXPECT_GT(r.brokenFrame, 0);
    EXPECT_LE(r.brokenFrame, e->clock().frame());
    EXPECT_LT(e->clock().time(), 60);  // it stopped there
    std::string line = r.summary(settings);
    EXPECT_NE(line.find("invariant broken at frame " + std::to_string(r.brokenFrame) + " with seed 3"),
              std::string::npos)
        << line;
    // The summary repeats the length and the seed as flags, so the failing run can be played again
    // from that line.
    EXPECT_NE(line.find("--monkey 60.0 --seed 3"), std::string::npos) << line;
  }
}

TEST(Monkey, AKnownMissingObjectIsCountedAndOnlyThat) {
  SceneFolder folder;
  folder.addScene("A", {{"objects", {{{"name", "s"}, {"components", {{{"type", "Seeker"}}}}}}}});
  auto e = gameOf(folder);
  ASSERT_EQ(e->openScene("A"), "");
  engine::Driver driver(*e);
  engine::MonkeySettings settings;
  settings.seconds = 20;
  // A piece of the warning's text is enough; Seeker's message is longer than this.
  settings.knownWarnings = {"no object \"Ghost\""};
  engine::MonkeyResult r = engine::Monkey(driver, settings).run();
  EXPECT_EQ(r.broken, "");
  EXPECT_GT(r.knownWarnings, 0);
  // Equal counts mean that every warning of the run was the known one. With nothing broken, the
  // play goes on for its full 20 seconds.
  EXPECT_EQ(r.knownWarnings, r.warnings);
  EXPECT_NEAR(e->clock().time(), 20, 1);
}

}  // namespace
