// A won level is felt once, when the glass fills, and not at all with the
// player's "Vibration" set to 0.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/trace_event.h"
#include "tests/puzzle/puzzle_support.h"

using nlohmann::json;

namespace {

int wins(int vibration) {
  puzzle_test::Game g = puzzle_test::openLevel("1");
  if (vibration >= 0) g.engine->prefs().set("Vibration", vibration);
  g.step(2);
  std::ifstream solution(BIRYANI_SOURCE_DIR "/scenes/solutions/1.jsonl");
  std::string line;
  std::getline(solution, line);  // the header
  while (std::getline(solution, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) g.sendRaw(json::parse(line));
  for (int i = 0; i < 60 * 30 && g.logCount("3star") + g.logCount("2star") + g.logCount("1star") == 0; ++i)
    g.step();
  EXPECT_EQ(g.logCount("3star"), 1);
  int felt = 0;
  for (const auto& e : g.engine->log().events())
    if (e.event == "vibrate" && e.fields["moment"] == "level-won") ++felt;
  return felt;
}

}  // namespace

TEST(LevelHaptics, AWonLevelIsFeltOnceUnlessTurnedOff) {
  EXPECT_EQ(wins(-1), 1);
  EXPECT_EQ(wins(0), 0);
}
