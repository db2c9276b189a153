// Deterministic replay: the same flags, seed and input lines give the same
// replies and trace, byte for byte, also across a quit and a restart with
// the same store; and the seed reaches what is random.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/particle_emitter.h"
#include "platform/platform.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::SceneFolder;

using testing_support::slurp;

// A recorded session over the real menus: presses where the buttons are,
// drags, holds, keys, a stored value, and reads of the trace and objects.
const char* kFirstPart = R"({"cmd":"run","seconds":4}
{"cmd":"tap","x":960,"y":700,"space":"screen"}
{"cmd":"run","seconds":3}
{"cmd":"drag","from":[300,500],"to":[1500,600],"frames":20,"space":"screen"}
{"cmd":"pointer","action":"down","x":960,"y":800,"space":"screen"}
{"cmd":"step","frames":40}
{"cmd":"pointer","action":"up","x":960,"y":800,"space":"screen"}
{"cmd":"key","key":"back","action":"down"}
{"cmd":"step"}
{"cmd":"key","key":"back","action":"up"}
{"cmd":"run","seconds":2}
{"cmd":"setpref","key":"replay","value":7}
{"cmd":"objects"}
{"cmd":"trace"}
{"cmd":"quit"}
)";
const char* kSecondPart = R"({"cmd":"prefs"}
{"cmd":"run","seconds":3}
{"cmd":"tap","x":700,"y":650,"space":"screen"}
{"cmd":"run","seconds":5}
{"cmd":"touch","id":1,"phase":"began","x":1200,"y":500,"space":"screen"}
{"cmd":"step","frames":3}
{"cmd":"touch","id":1,"phase":"ended","x":1200,"y":500,"space":"screen"}
{"cmd":"step","frames":30}
{"cmd":"state"}
{"cmd":"trace"}
{"cmd":"quit"}
)";

struct Session {
  std::string firstReplies, secondReplies, firstTrace, secondTrace, store;
};

// Both parts, the second a restart on the store the first left.
Session play(unsigned seed) {
  SceneFolder tmp;
  fs::path dir = tmp.path();
  std::ofstream(dir / "one.txt") << kFirstPart;
  std::ofstream(dir / "two.txt") << kSecondPart;
  std::string flags =
      "--headless --seed " + std::to_string(seed) + " --prefs " + (dir / "prefs.json").string();
  Session s;
  EXPECT_EQ(testing_support::runBiryani(
                flags + " --script " + (dir / "one.txt").string() + " --trace " + (dir / "t1").string(), "",
                s.firstReplies),
            0);
  EXPECT_EQ(testing_support::runBiryani(
                flags + " --script " + (dir / "two.txt").string() + " --trace " + (dir / "t2").string(), "",
                s.secondReplies),
            0);
  s.firstTrace = slurp(dir / "t1");
  s.secondTrace = slurp(dir / "t2");
  s.store = slurp(dir / "prefs.json");
  return s;
}

TEST(Replay, TheSameInputGivesTheSameRepliesAndTraceAcrossARestart) {
  Session a = play(5), b = play(5);
  EXPECT_EQ(std::count(a.firstReplies.begin(), a.firstReplies.end(), '\n'), 15);
  EXPECT_EQ(std::count(a.secondReplies.begin(), a.secondReplies.end(), '\n'), 11);
  EXPECT_NE(a.secondReplies.find(R"("replay":7)"), std::string::npos);  // the restart read the store
  EXPECT_GT(a.firstTrace.size(), 0u);
  EXPECT_EQ(a.firstReplies, b.firstReplies);
  EXPECT_EQ(a.secondReplies, b.secondReplies);
  EXPECT_EQ(a.firstTrace, b.firstTrace);
  EXPECT_EQ(a.secondTrace, b.secondTrace);
  EXPECT_EQ(a.store, b.store);
}

// Particle positions after a burst, in a game started with this seed.
std::vector<float> burst(unsigned seed) {
  SceneFolder folder;
  folder.addScene(
      "P", {{"objects",
             {{{"name", "spark"},
               {"components", {{{"type", "ParticleEmitter"}, {"playAtStart", true}, {"radius", 1}}}}}}}});
  engine::EngineSettings settings;
  settings.scenesDir = folder.path();
  settings.seed = seed;
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  EXPECT_EQ(e->readProject(), "");
  EXPECT_EQ(e->openScene("P"), "");
  for (int i = 0; i < 5; ++i) e->step();
  std::vector<float> out;
  for (auto& p : e->find("spark")->get<engine::ParticleEmitter>()->particles()) {
    out.push_back(p.position.x);
    out.push_back(p.position.y);
  }
  EXPECT_FALSE(out.empty());
  // And what behaviours draw from the engine follows the seed too.
  out.push_back(e->random().unit());
  return out;
}

TEST(Replay, TheSeedReachesTheParticlesAndTheGamesRandomNumbers) {
  EXPECT_EQ(burst(1), burst(1));
  EXPECT_NE(burst(1), burst(2));
  std::vector<float> one = burst(1), two = burst(2);
  EXPECT_NE(one.back(), two.back());
}

}  // namespace
