// The game at any display rate: recorded solutions played in a window at
// --display-hz 30, 60 and 144 pour the same drops into the glass and win the
// same stars, while the window really draws at the rate it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSolutions = BIRYANI_SOURCE_DIR "/scenes/solutions";
constexpr int kLevels = 5;
constexpr double kSecondsAfterTheLines = 12;  // past every win of the first levels
constexpr int kRates[] = {30, 60, 144};

std::string parse(std::vector<std::string> args, app::Options& o) {
  args.insert(args.begin(), "biryani");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::parseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

std::string parse(std::vector<std::string> args) {
  app::Options o;
  return parse(std::move(args), o);
}

TEST(DisplayRateFlag, TakesWholeRatesFrom1To1000AndNamesAnythingElse) {
  for (int good : {1, 30, 144, 1000}) {
    app::Options o;
    ASSERT_EQ(parse({"--display-hz", std::to_string(good)}, o), "") << good;
    EXPECT_EQ(o.displayHz, good);
  }
  for (const char* bad : {"0", "1001", "-60", "60.5", "sixty", "nan", "1e9", ""}) {
    std::string err = parse({"--display-hz", bad});
    EXPECT_NE(err.find("--display-hz"), std::string::npos) << bad << ": " << err;
    EXPECT_NE(err.find(std::string("\"") + bad + "\""), std::string::npos) << bad << ": " << err;
  }
  EXPECT_NE(parse({"--display-hz"}).find("--display-hz"), std::string::npos);

  // The binary stops before anything opens, exit 2, naming the flag and the value.
  std::string out;
  EXPECT_EQ(render_test::runWithDisplay("", std::string(BIRYANI_BINARY) + " --display-hz 0", &out), 2);
  EXPECT_NE(out.find("--display-hz needs a whole number"), std::string::npos) << out;
  EXPECT_NE(out.find("\"0\""), std::string::npos) << out;
}

struct Solution {
  std::string level;
  int stars = -1;
  std::vector<std::string> lines;  // the driver commands after the header
};

// The first recorded solutions, by level number.
std::vector<Solution> firstSolutions(int count) {
  std::vector<int> levels;
  for (auto& entry : fs::directory_iterator(kSolutions))
    if (entry.path().extension() == ".jsonl") levels.push_back(std::stoi(entry.path().stem().string()));
  std::sort(levels.begin(), levels.end());
  std::vector<Solution> out;
  for (int level : levels) {
    if (static_cast<int>(out.size()) == count) break;
    Solution s;
    s.level = std::to_string(level);
    std::ifstream in(kSolutions / (s.level + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      if (s.stars < 0)
        s.stars = json::parse(line).value("stars", -1);
      else
        s.lines.push_back(line);
    }
    out.push_back(s);
  }
  return out;
}

struct Played {
  int exitCode = -1;
  int inGlass = 0;                // "InGlassWater" log lines
  std::vector<std::string> wins;  // "<N>star" log lines
  long long ticks = 0, shown = 0;
  std::string output;
};

// A --script run of the solution in a window at the display rate: two ticks,
// the file's lines, a fixed stretch of game time, the window's stats, quit.
Played play(const std::string& display, const fs::path& dir, const Solution& s, int hz) {
  std::string name = s.level + "-" + std::to_string(hz);
  fs::path script = dir / (name + ".jsonl"), trace = dir / (name + ".trace"), prefs = dir / (name + ".prefs");
  {
    std::ofstream out(script);
    out << R"({"cmd":"step","frames":2})"
        << "\n";
    for (const std::string& line : s.lines) out << line << "\n";
    out << json{{"cmd", "run"}, {"seconds", kSecondsAfterTheLines}}.dump() << "\n";
    out << R"({"cmd":"stats"})"
        << "\n"
        << R"({"cmd":"quit"})"
        << "\n";
  }
  Played p;
  p.exitCode = render_test::runWithDisplay(display,
                                           "ASAN_OPTIONS=detect_leaks=0 " + std::string(BIRYANI_BINARY) +
                                               " --window 320x180 --display-hz " + std::to_string(hz) +
                                               " --scene " + s.level + " --prefs " + prefs.string() +
                                               " --trace " + trace.string() + " --script " + script.string(),
                                           &p.output);
  std::ifstream events(trace);
  for (std::string line; std::getline(events, line);) {
    json e = json::parse(line, nullptr, false);
    if (e.value("event", "") != "log") continue;
    std::string text = e.value("text", "");
    if (text == "InGlassWater") ++p.inGlass;
    if (text.size() == 5 && text.substr(1) == "star") p.wins.push_back(text);
  }
  std::istringstream replies(p.output);
  for (std::string line; std::getline(replies, line);) {
    json r = json::parse(line, nullptr, false);
    if (r.is_object() && r.contains("framesShown")) {
      p.shown = r["framesShown"].get<long long>();
      p.ticks = r["frame"].get<long long>();
    }
  }
  return p;
}

TEST(DisplayRate, RecordedSolutionsPourTheSameAndWinTheSameAt30_60And144Hz) {
  render_test::Xvfb xvfb;
  if (!xvfb.error().empty()) {
    if (render_test::xvfbOptional()) GTEST_SKIP() << "BIRYANI_NO_XVFB=1: " << xvfb.error();
    FAIL() << "the window tests need Xvfb: " << xvfb.error();
  }
  testing_support::SceneFolder folder;
  std::vector<Solution> solutions = firstSolutions(kLevels);
  ASSERT_EQ(static_cast<int>(solutions.size()), kLevels);

  // Every run at once: each is paced by its display, so they mostly wait.
  std::vector<std::future<Played>> runs;
  for (const Solution& s : solutions)
    for (int hz : kRates)
      runs.push_back(std::async(std::launch::async, play, xvfb.display(), fs::path(folder.path()), s, hz));

  std::size_t next = 0;
  for (const Solution& s : solutions) {
    SCOPED_TRACE("level " + s.level);
    std::vector<Played> played;
    for (int hz : kRates) {
      played.push_back(runs[next++].get());
      const Played& p = played.back();
      SCOPED_TRACE(std::to_string(hz) + " Hz");
      ASSERT_EQ(p.exitCode, 0) << p.output;
      EXPECT_EQ(p.wins, std::vector<std::string>{std::to_string(s.stars) + "star"});
      EXPECT_GE(p.inGlass, 71);
      // Drawn at the display's rate: a displayed frame per 1/hz of the ticks' time.
      double expected = static_cast<double>(p.ticks) / 60 * hz;
      EXPECT_NEAR(static_cast<double>(p.shown), expected, 2 + expected * 0.01);
    }
    for (std::size_t i = 1; i < played.size(); ++i) {
      EXPECT_EQ(played[i].inGlass, played[0].inGlass) << kRates[i] << " Hz against " << kRates[0] << " Hz";
      EXPECT_EQ(played[i].ticks, played[0].ticks);
    }
  }
}

}  // namespace
