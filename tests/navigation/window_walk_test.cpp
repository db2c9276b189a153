// The same walk in the windowed game, on an Xvfb display: start-up, the
// main menu, the exit dialog on the back key (with a screenshot of it),
// closing it, and play through the loading scene to the selection screen.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/sprites/sprite_size.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

bool onPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(WindowWalk, MenuExitDialogAndPlayInTheWindow) {
  if (!onPath("xvfb-run") || !onPath("Xvfb")) {
    const char* optional = std::getenv("BIRYANI_NO_XVFB");
    if (optional && std::string(optional) == "1") GTEST_SKIP() << "no Xvfb (BIRYANI_NO_XVFB=1)";
    FAIL() << "the window walk needs Xvfb and xvfb-run (scripts/setup.sh installs them)";
  }
  fs::path dir = fs::temp_directory_path() / ("nav-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string shot = (dir / "exit_dialog.png").string();
  const std::vector<json> commands = {
      {{"cmd", "until"}, {"scene", "MainMenu"}},
      {{"cmd", "step"}, {"frames", 2}},
      {{"cmd", "click"}, {"name", "accept"}},
      {{"cmd", "run"}, {"seconds", 0.5}},
      {{"cmd", "key"}, {"key", "back"}, {"action", "down"}},
      {{"cmd", "step"}},
      {{"cmd", "key"}, {"key", "back"}, {"action", "up"}},
      {{"cmd", "run"}, {"seconds", 0.8}},
      {{"cmd", "screenshot"}, {"path", shot}},
      {{"cmd", "object"}, {"name", "ExitDialog"}},
      {{"cmd", "click"}, {"name", "close"}},
      {{"cmd", "run"}, {"seconds", 0.8}},
      {{"cmd", "click"}, {"name", "play"}},
      {{"cmd", "until"}, {"scene", "Selection_br"}},
      {{"cmd", "quit"}},
  };
  {
    std::ofstream in(dir / "in.txt");
    for (const json& c : commands) in << c.dump() << "\n";
  }
  // The display and audio libraries keep a few blocks to the end: no leak report for them.
  std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1920x1080x24' " BIRYANI_BINARY
                        " --driver --window 1280x720 --prefs " +
                        (dir / "prefs.json").string() + " < " + (dir / "in.txt").string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

  std::vector<json> replies;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') replies.push_back(json::parse(line, nullptr, false));
  ASSERT_EQ(replies.size(), commands.size()) << out;
  for (const json& r : replies) EXPECT_TRUE(r.value("ok", false)) << r.dump();
  EXPECT_NEAR(replies[0]["time"].get<double>(), 3.2 + 1.0 / 60, 1.0 / 120);
  EXPECT_EQ(replies[9]["position"][0], 0.0);  // the dialog is in
  EXPECT_EQ(replies[13]["scene"], "Selection_br");

  // The window's own picture, at the window's size.
  engine::SizeResult size = engine::readSpriteSize(shot);
  ASSERT_TRUE(size.ok()) << size.error;
  EXPECT_EQ(size.size.width, 1280);
  EXPECT_EQ(size.size.height, 720);
  fs::remove_all(dir);
}
