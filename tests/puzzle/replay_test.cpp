// Every level's recorded solution, replayed as outside tools replay it: a
// fresh game on the level with an empty store at 1/60 s a frame, two
// frames, the file's commands, then frames until the win. It must win with
// the stars its header states, at three seeds, and leave the store and the
// level-complete panel as a win does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/puzzle/puzzle_support.h"
#include "tests/support/scene_folder.h"

using nlohmann::json;

namespace {

const std::string kSolutions = BIRYANI_SOURCE_DIR "/scenes/solutions";

// stars stays -1 until a valid header is read. commands may be incomplete when error is set, so
// check error first.
struct Solution {
  std::string level;
  int stars = -1;
  std::vector<json> commands;
  std::string error;  // "file:line: why", empty when the file keeps the format
};

// Reads to the end even after a fault. Pointer state is followed from line to line, because
// whether a tap is allowed, or the file may end, depends on the presses and releases before it.
Solution readSolution(const std::string& path, const std::string& level) {
  Solution s;
  std::ifstream in(path);
  if (!in) {
    s.error = path + ": cannot be read";
    return s;
  }
  // Only the first fault is kept, so the checks after the loop can't hide an earlier and more
  // exact one.
  auto fail = [&](int line, const std::string& why) {
    if (s.error.empty()) s.error = path + ":" + std::to_string(line) + ": " + why;
  };
  static const std::set<std::string> kAllowed = {"step", "run", "tap", "drag", "pointer"};
  bool header = false, down = false;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions turned off, bad text gives a discarded value instead of throwing.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      fail(number, "not a JSON object");
      continue;
    }
    if (!header) {
      // The first JSON object counts as the header even when its content is wrong, so the lines
      // after it are still judged as commands.
      header = true;
      // The size test refuses extra keys, and the presence tests come before the values are read.
      // A number written as 2.0 is no integer here and is refused.
      if (j.size() != 2 || !j.contains("level") || !j.contains("stars"))
        fail(number, "the header holds exactly \"level\" and \"stars\"");
      else if (!j["level"].is_string() || j["level"] != level)
        fail(number, "\"level\" must be the text \"" + level + "\"");
      else if (!j["stars"].is_number_integer() || j["stars"].get<int>() < 0 || j["stars"].get<int>() > 3)
        fail(number, "\"stars\" must be a whole number from 0 to 3");
      else
        s.stars = j["stars"].get<int>();
      continue;
    }
    if (!j.contains("cmd") || !j["cmd"].is_string() || !kAllowed.count(j["cmd"].get<std::string>())) {
      fail(number, "only step, run, tap, drag and pointer commands may follow the header");
      continue;
    }
    if (j.contains("space") && j["space"] != "world") fail(number, "coordinates must be in world units");
    std::string cmd = j["cmd"];
    // A move leaves the state alone; only down and up change it.
    if (cmd == "pointer") {
      std::string action = j.value("action", "");
      if (action == "down") down = true;
      if (action == "up") down = false;
    }
    if ((cmd == "tap" || cmd == "drag") && down) fail(number, "a tap or drag while the pointer is down");
    s.commands.push_back(j);
  }
  if (!header) fail(number, "no header line");
  if (s.commands.empty()) {
    fail(number, "no commands");
  } else {
    const json& last = s.commands.back();
    bool ends = last["cmd"] == "drag" || last["cmd"] == "tap" ||
                (last["cmd"] == "pointer" && last.value("action", "") == "up");
    if (!ends || down) fail(number, "the last line must end the last stroke with the pointer up");
  }
  return s;
}

std::string levelOfFile(const std::filesystem::path& p) { return p.stem().string(); }

}  // namespace

TEST(Solutions, EveryLevelHasAFileAndEveryFileALevel) {
  std::vector<std::string> levels = puzzle_test::levelScenes();
  // Fatal, because with an empty list the check for missing solutions below would loop over
  // nothing and pass.
  ASSERT_GE(levels.size(), 20u);
  std::set<std::string> files;
  for (auto& entry : std::filesystem::directory_iterator(kSolutions)) {
    std::string name = entry.path().filename().string();
    if (name == "README.md") continue;
    // A file with another extension fails here, yet its stem is still added and compared with the
    // levels.
    EXPECT_EQ(entry.path().extension(), ".jsonl") << name << " does not belong in scenes/solutions";
    files.insert(levelOfFile(entry.path()));
  }
  for (const std::string& level : levels)
    EXPECT_TRUE(files.count(level)) << "level " << level << " has no solution";
  for (const std::string& file : files)
    EXPECT_NE(std::find(levels.begin(), levels.end(), file), levels.end()) << file << ".jsonl names no level";
}

TEST(Solutions, AFileThatBreaksTheFormatIsNamedWithItsLine) {
  testing_support::SceneFolder folder;
  struct Case {
    const char* text;
    const char* where;
  } cases[] = {
      {"{\"level\": \"4\", \"stars\": 2, \"by\": \"me\"}\n{\"cmd\":\"tap\",\"x\":0,\"y\":0}\n",
       "bad.jsonl:1"},
      {"{\"level\": \"5\", \"stars\": 2}\n{\"cmd\":\"tap\",\"x\":0,\"y\":0}\n", "bad.jsonl:1"},
      {"{\"level\": \"4\", \"stars\": 4}\n", "bad.jsonl:1"},
      {"{\"level\": \"4\", \"stars\": 1}\n\n{\"cmd\":\"call\",\"name\":\"Glass\",\"op\":\"nextScene\"}\n",
       "bad.jsonl:3"},
      {"{\"level\": \"4\", \"stars\": 1}\n{\"cmd\":\"tap\",\"x\":960,\"y\":540,\"space\":\"screen\"}\n",
       "bad.jsonl:2"},
      {"{\"level\": \"4\", \"stars\": 1}\n{\"cmd\":\"pointer\",\"action\":\"down\",\"x\":0,\"y\":0}\n"
       "{\"cmd\":\"step\"}\n",
       "bad.jsonl:3"},
      {"{\"level\": \"4\", \"stars\": 1}\nnot json\n{\"cmd\":\"tap\",\"x\":0,\"y\":0}\n", "bad.jsonl:2"},
  };
  for (const Case& c : cases) {
    folder.writeFile("bad.jsonl", c.text);
    Solution s = readSolution(folder.path() + "/bad.jsonl", "4");
    EXPECT_NE(s.error.find(c.where), std::string::npos) << c.text << " -> " << s.error;
  }
  folder.writeFile("good.jsonl", "{\"level\": \"4\", \"stars\": 1}\n{\"cmd\":\"tap\",\"x\":0,\"y\":0}\n");
  EXPECT_EQ(readSolution(folder.path() + "/good.jsonl", "4").error, "");
}

// The parameters are the level's scene name and the engine's seed.
class Replay : public ::testing::TestWithParam<std::tuple<std::string, unsigned>> {};

TEST_P(Replay, WinsWithItsStatedStars) {
  const auto& [level, seed] = GetParam();
  Solution s = readSolution(kSolutions + "/" + level + ".jsonl", level);
  ASSERT_EQ(s.error, "");
  auto g = puzzle_test::openLevel(level, seed);
  g.step(2);
  // The log text of the expected win: 2 stars give "2star".
  const std::string won = std::to_string(s.stars) + "star";
  for (std::size_t i = 0; i < s.commands.size(); ++i) {
    // Sent raw so that a refusal ends the test and names the command. The count starts at the
    // first command, leaving out the header and blank lines.
    json reply = g.sendRaw(s.commands[i]);
    ASSERT_TRUE(reply["ok"].get<bool>()) << level << ".jsonl command " << i + 1 << ": " << reply.dump();
  }
  for (const char* star : {"0star", "1star", "2star", "3star"})
    ASSERT_EQ(g.logCount(star), 0) << level << ": won before its last line";
  // Measured on the engine's clock, not in real time, so a slow machine gets as many frames as a
  // fast one: about 1800 at 1/60 s each.
  double until = g.engine->clock().time() + 30;
  while (g.logCount(won) == 0 && g.engine->clock().time() < until) {
    g.engine->step();
    // Checked after each frame, so a win with the wrong stars fails at once instead of running
    // into the time limit.
    for (const char* star : {"0star", "1star", "2star", "3star"})
      ASSERT_TRUE(star == won || g.logCount(star) == 0) << level << " seed " << seed << ": won with " << star;
  }
  // Exactly one: a win logged twice in the same frame fails as well.
  ASSERT_EQ(g.logCount(won), 1) << level << " seed " << seed << ": no win within 30 s";
  // Lets the game run on, so the store and the panel are read some time after the win and not in
  // its very frame.
  g.run(2.0);
  auto& prefs = g.engine->prefs();
  EXPECT_EQ(prefs.get("Star" + level), s.stars);
  // The level's build index, written as text, is the key of this second entry.
  EXPECT_EQ(prefs.get(std::to_string(g.engine->buildIndexOf(level))), 1);
  engine::Object* panel = g.engine->find("LevComp");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  int shown = 0;
  // Counts how many of the panel's first three children are active, whichever they are.
  for (std::size_t i = 0; i < 3; ++i) shown += panel->child(i)->activeSelf();
  EXPECT_EQ(shown, s.stars);
}

// Three runs for each level: 20 levels would give 60 tests. The list is needed when the tests are
// registered, so a game is opened before any test body runs.
std::vector<std::tuple<std::string, unsigned>> replays() {
  std::vector<std::tuple<std::string, unsigned>> out;
  for (const std::string& level : puzzle_test::levelScenes())
    for (unsigned seed : {0u, 1u, 2u}) out.emplace_back(level, seed);
  return out;
}

// Level "4" with seed 1 becomes "level4_seed1". GoogleTest wants unique names of letters, digits
// and underscores, so a scene name with a space or dash would not do.
INSTANTIATE_TEST_SUITE_P(Levels, Replay, ::testing::ValuesIn(replays()), [](const auto& info) {
  return "level" + std::get<0>(info.param) + "_seed" + std::to_string(std::get<1>(info.param));
});
