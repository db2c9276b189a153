// Every scene of the build order drawn in the window (on an Xvfb display)
// and headless off-screen after the same frames, given the steps with which
// scripts/screenshots.sh takes the project's pictures: the two must match
// closely, or the pictures in the docs are not the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using render_test::Picture;

const std::string kSource = BIRYANI_SOURCE_DIR;

json readJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

// The scene a picture starts in and the steps scripts/screenshots.sh gives
// it, each wait cut to a second at most: what counts here is that both ways
// of drawing see the same frames, and a window frame is slow under Xvfb.
std::pair<std::string, json> stepsFor(const json& table, const std::string& scene) {
  bool level = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
  json entry = table.contains(scene) ? table[scene] : table[level ? "level" : "default"];
  std::string start = entry.is_object() ? entry["start"].get<std::string>() : scene;
  json steps = json::array();
  for (json s : entry.is_object() ? entry["steps"] : entry) {
    if (s["cmd"] == "solution") {  // the level's recorded solution, without its header
      std::ifstream in(kSource + "/scenes/solutions/" + scene + ".jsonl");
      std::string line;
      for (std::getline(in, line); std::getline(in, line);)
        if (!line.empty()) steps.push_back(json::parse(line));
      continue;
    }
    if (s["cmd"] == "run") s["seconds"] = std::min(s["seconds"].get<double>(), 1.0);
    steps.push_back(s);
  }
  return {start, steps};
}

std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

struct GameRun {
  std::string scene, commandLine, picture;
  int code = -1;
};

TEST(ScenePictures, EverySceneInTheWindowMatchesItsHeadlessPicture) {
  render_test::Xvfb xvfb;
  if (!xvfb.error().empty()) {
    if (render_test::xvfbOptional()) GTEST_SKIP() << "BIRYANI_NO_XVFB=1: " << xvfb.error();
    FAIL() << "this test needs Xvfb: " << xvfb.error();
  }
  json steps = readJson(kSource + "/scripts/screenshot_steps.json");
  json build = readJson(kSource + "/scenes/build.json");
  ASSERT_TRUE(steps.is_object() && build.is_object());
  testing_support::SceneFolder work;

  std::vector<GameRun> runs;
  for (const json& name : build["scenes"]) {
    std::string scene = name.get<std::string>();
    for (bool window : {false, true}) {
      std::string tag = scene + (window ? "-window" : "-headless");
      fs::path script = fs::path(work.path()) / (tag + ".jsonl");
      GameRun run{scene, "", (fs::path(work.path()) / (tag + ".png")).string()};
      json shot = {{"cmd", "screenshot"}, {"path", run.picture}};
      if (!window)
        shot.update({{"width", 1280}, {"height", 720}});  // headless draws off-screen at the window's size
      std::ofstream lines(script);
      auto [start, commands] = stepsFor(steps, scene);
      for (const json& c : commands) lines << c.dump() << "\n";
      lines << shot.dump() << "\n";
      run.commandLine =
          std::string(window ? "DISPLAY=" + xvfb.display() + " ASAN_OPTIONS=detect_leaks=0 " : "") +
          shellQuoted(BIRYANI_BINARY) + (window ? " --window 1280x720" : " --headless") + " --script " +
          shellQuoted(script.string()) + " --dt 0.016666666666666666 --seed 7 --scene " + shellQuoted(start) +
          " --prefs " + shellQuoted((fs::path(work.path()) / (tag + "-prefs.json")).string()) +
          " >/dev/null 2>&1";
      runs.push_back(run);
    }
  }
  // A few at a time: each is a game of its own.
  constexpr std::size_t kAtOnce = 6;
  for (std::size_t from = 0; from < runs.size(); from += kAtOnce) {
    std::vector<std::thread> batch;
    for (std::size_t i = from; i < std::min(runs.size(), from + kAtOnce); ++i)
      batch.emplace_back([&run = runs[i]] { run.code = std::system(run.commandLine.c_str()); });
    for (auto& t : batch) t.join();
  }

  for (std::size_t i = 0; i < runs.size(); i += 2) {
    const std::string& scene = runs[i].scene;
    EXPECT_EQ(runs[i].code, 0) << scene << " headless";
    EXPECT_EQ(runs[i + 1].code, 0) << scene << " in the window";
    Picture headless(runs[i].picture), window(runs[i + 1].picture);
    ASSERT_TRUE(headless.ok() && window.ok()) << scene << ": a picture is missing";
    ASSERT_EQ(window.width(), 1280) << scene;
    ASSERT_EQ(headless.width(), 1280) << scene;
    EXPECT_GT(window.colours(64), 8) << scene << ": the window shows (nearly) nothing";
    // Same layout and colours: 48 x 27 cells of each, compared one by one.
    auto a = headless.downscaled(48, 27), b = window.downscaled(48, 27);
    double total = 0;
    int worst = 0;
    for (std::size_t c = 0; c < a.size(); ++c) {
      int d = render_test::distance(a[c], b[c]);
      total += d;
      worst = std::max(worst, d);
    }
    EXPECT_LT(total / static_cast<double>(a.size()), 2.5) << scene << ": the window differs from headless";
    EXPECT_LT(worst, 40) << scene << ": a part of the window differs from headless";
  }
}

}  // namespace
