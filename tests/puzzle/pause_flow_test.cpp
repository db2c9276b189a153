// The pause panel over a level mid-flow: three seconds paused hold every drop,
// the glass and the movers still and start no sound while real time runs;
// after resuming, the level is won as it would have been, later by the pause.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/core/trace_event.h"
#include "tests/puzzle/puzzle_support.h"
#include "tests/support/still_scene.h"

using nlohmann::json;

namespace {

const std::string kSolution = BIRYANI_SOURCE_DIR "/scenes/solutions/1.jsonl";

struct Win {
  double time = -1;
  std::int64_t frame = -1;
};

// Level 1 with its recorded line drawn, flowing for a second and a half.
puzzle_test::Game flowing() {
  auto g = puzzle_test::openLevel("1");
  g.step(2);
  std::ifstream in(kSolution);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line))
    if (!line.empty()) g.send(json::parse(line));
  g.run(1.5);
  return g;
}

std::int64_t logFrame(const puzzle_test::Game& g, const std::string& text) {
  for (const auto& e : g.engine->log().events())
    if (e.event == "log" && e.fields.value("text", "") == text) return e.frame;
  return -1;
}

Win untilWon(puzzle_test::Game& g) {
  for (int i = 0; i < 60 * 30 && g.logCount("3star") == 0; ++i) g.step();
  for (const auto& e : g.engine->log().events())
    if (e.event == "log" && e.fields.value("text", "") == "3star") return {e.time, e.frame};
  return {};
}

}  // namespace

TEST(PausedFlow, ThreeSecondsPausedHoldTheLevel_AndItIsWonLaterByThePause) {
  auto unpaused = flowing();
  Win plain = untilWon(unpaused);
  ASSERT_GE(plain.frame, 0) << "level 1's solution did not win";

  auto g = flowing();
  ASSERT_GT(g.engine->findWithTag("DynamicParticle").size(), 10u) << "the water flows";
  g.send({{"cmd", "click"}, {"name", "Paused_Menu"}});
  g.step(6);
  std::int64_t paused = logFrame(g, "Paused Fun Activate");
  ASSERT_GT(paused, 0) << "the HUD's pause button opens the panel";
  g.step(66);
  EXPECT_EQ(g.engine->findAll("Line").size(), 1u) << "the press on the pause button drew no line";

  const std::set<std::string> panel = {"PauseMenu", "TapEffect"};
  json before = testing_support::whatShows(*g.engine, panel);
  json fill = g.component("GlassTrigger", "GlassFill");
  std::size_t traced = g.engine->log().events().size();
  json start = g.send({{"cmd", "step"}, {"frames", 0}});
  // A press on the scene behind the open panel draws nothing.
  g.send({{"cmd", "drag"}, {"from", {-6, -2}}, {"to", {-2, -3}}, {"frames", 20}});
  json end = g.send({{"cmd", "run"}, {"seconds", 3}});
  EXPECT_EQ(testing_support::whatShows(*g.engine, panel), before) << "the level moved behind the panel";
  EXPECT_EQ(g.component("GlassTrigger", "GlassFill"), fill);
  EXPECT_EQ(end["time"], start["time"]);
  EXPECT_GT(end["realTime"].get<double>() - start["realTime"].get<double>(), 3 - 1e-9);
  int sounds = 0;
  for (std::size_t i = traced; i < g.engine->log().events().size(); ++i) {
    const auto& e = g.engine->log().events()[i];
    std::string object = e.fields.value("object", "");
    if (object == "Click_Particale" || object == "Click_1") continue;  // the tap effect of the drag
    ++sounds;
    ADD_FAILURE() << "while paused: " << e.event << " " << e.fields.dump();
  }
  EXPECT_EQ(sounds, 0);

  g.send({{"cmd", "click"}, {"name", "P_Resume_X"}});
  g.step(6);
  std::int64_t resumed = logFrame(g, "Resume Fun Activate");
  ASSERT_GT(resumed, paused);
  Win later = untilWon(g);
  EXPECT_DOUBLE_EQ(later.time, plain.time) << "won at the same game time";
  EXPECT_EQ(later.frame, plain.frame + (resumed - paused)) << "later by the pause";
}
