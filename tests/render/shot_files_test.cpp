// Screenshots as files, through the game itself (headless, driven on its
// standard input): an L press against the screenshot command's picture of
// the same frame, the counter across a kill and a restart, and what a
// failing disk leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using render_test::Child;
using render_test::Picture;

const std::string kScenes = BIRYANI_SOURCE_DIR "/scenes";

// A folder that does not exist gives an empty list, so a test can ask about the screenshots before
// one was ever saved.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> out;
  if (!fs::is_directory(folder)) return out;
  for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class ShotFiles : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared: folder_, then out_, then shots_. Each
  // path is built from the one before, so that order has to stay. The Screenshots folder itself is
  // not created here.
  ShotFiles() : out_(fs::path(folder_.path()) / "data"), shots_(out_ / "Screenshots") {
    fs::create_directories(out_);
  }

  // The game headless on a scene, its store (and so its data folder) in out_;
  // under a soft file-size limit in KB when one is given.
  std::unique_ptr<Child> start(const std::string& scene, int limitKb = 0) {
    std::vector<std::string> game = {BIRYANI_BINARY,
                                     "--headless",
                                     "--driver",
                                     "--scene",
                                     scene,
                                     "--prefs",
                                     (out_ / "prefs.json").string()};
    std::vector<std::string> argv = game;
    if (limitKb > 0) {
      // The word "game" becomes $0 and the real command line "$@". exec puts the game in the
      // shell's place under the same process id, which liftFileLimit needs. -S lowers the soft
      // limit alone, so it can be raised again later.
      argv = {"/bin/bash", "-c", "ulimit -S -f " + std::to_string(limitKb) + " && exec \"$@\"", "game"};
      argv.insert(argv.end(), game.begin(), game.end());
    }
    auto child = std::make_unique<Child>(argv, std::vector<std::string>{});
    EXPECT_TRUE(child->running());
    return child;
  }
  // A missing reply is recorded as a failure and becomes an empty object, so callers can go on
  // reading fields from it. Tests that expect a refusal call this directly, as ok would count the
  // refusal as a failure.
  static json send(Child& game, const json& command) {
    std::optional<json> reply = game.send(command);
    EXPECT_TRUE(reply.has_value()) << "no reply to " << command.dump();
    return reply ? *reply : json::object();
  }
  static json ok(Child& game, const json& command) {
    json reply = send(game, command);
    EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
    return reply;
  }
  // The key is down for one step and up for the next, so a second call is a new press and not one
  // long hold.
  static void pressL(Child& game) {
    ok(game, {{"cmd", "key"}, {"key", "l"}, {"action", "down"}});
    ok(game, {{"cmd", "step"}});
    ok(game, {{"cmd", "key"}, {"key", "l"}, {"action", "up"}});
    ok(game, {{"cmd", "step"}});
  }
  static json shooter(Child& game) {
    json camera = ok(game, {{"cmd", "object"}, {"name", "Main Camera"}});  // kept: the loop reads into it
    for (const json& c : camera["components"])
      if (c.value("name", "") == "TakeScreenshot") return c;
    ADD_FAILURE() << "no TakeScreenshot on the main camera";
    return json::object();
  }
  // Keeps the order of the trace, which lastWarning relies on when it takes the last entry.
  static std::vector<std::string> warnings(Child& game) {
    std::vector<std::string> out;
    json trace = ok(game, {{"cmd", "trace"}});
    for (const json& line : trace["lines"])
      if (line["event"] == "warning") out.push_back(line.value("text", ""));
    return out;
  }
  static std::string lastWarning(Child& game) {
    std::vector<std::string> w = warnings(game);
    return w.empty() ? "(no warning)" : w.back();
  }
  // prlimit changes the limit of the running game from outside, so the same process can be seen to
  // recover. A failed ASSERT leaves this helper but not the test that called it.
  static void liftFileLimit(Child& game) {
    rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(prlimit(game.pid(), RLIMIT_FSIZE, &none, nullptr), 0);
  }

  testing_support::SceneFolder folder_;
  fs::path out_, shots_;
};

TEST_F(ShotFiles, AnLPressWritesTheCommandsPictureAtResolutionTimesTheScreen) {
  auto game = start("MainMenu");
  ok(*game, {{"cmd", "step"}, {"frames", 20}});
  pressL(*game);
  // The same frame through the command, at the size the press took.
  std::string command = (out_ / "command.png").string();
  // The press's frame is the one before the last step; the menu is still then.
  ok(*game, {{"cmd", "screenshot"}, {"path", command}, {"width", 5760}, {"height", 3240}});
  // With a fresh store the counter starts at 1 and the shot takes the number after it, so the
  // first file is Screenshot_2. The success message arrives as a warning as well.
  EXPECT_EQ(lastWarning(*game), "Screenshot saved: Screenshots/ --- Screenshot_2");
  ok(*game, {{"cmd", "quit"}});
  EXPECT_EQ(game->wait(), 0);

  ASSERT_EQ(filesIn(shots_), std::vector<std::string>{"Screenshot_2.png"});
  Picture shot((shots_ / "Screenshot_2.png").string()), same(command);
  ASSERT_TRUE(shot.ok() && same.ok());
  EXPECT_EQ(shot.width(), 5760);  // resolution 3 times 1920 x 1080
  EXPECT_EQ(shot.height(), 3240);
  EXPECT_GT(shot.colours(64), 20) << "the shot is (nearly) blank";
  // 5760 / 192 and 3240 / 108 are both 30, so each cell stands for 30 x 30 pixels of the shot.
  auto a = shot.downscaled(192, 108), b = same.downscaled(192, 108);
  int worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, render_test::distance(a[i], b[i]));
  EXPECT_LE(worst, 1) << "the L press drew another picture than the command";
}

TEST_F(ShotFiles, TheCounterSurvivesAKillRightAfterAShotAndEarlierShotsAreKept) {
  {
    auto game = start("Loading_br");
    ok(*game, {{"cmd", "step"}});
    pressL(*game);
    // SIGKILL cannot be caught, so nothing done at exit can save the counter: it has to be in the
    // store by the time pressL returns. The wait that follows makes sure the process is gone
    // before the next game opens the same store.
    kill(game->pid(), SIGKILL);
    game->wait();
  }
  ASSERT_EQ(filesIn(shots_), std::vector<std::string>{"Screenshot_2.png"});
  EXPECT_TRUE(Picture((shots_ / "Screenshot_2.png").string()).ok()) << "the shot is whole";
  {
    auto game = start("Loading_br");
    ok(*game, {{"cmd", "step"}});
    EXPECT_EQ(shooter(*game)["index"], 2);
    pressL(*game);
    ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->wait(), 0);
  }
  // The count is lost (a fresh store): the next shot takes the next free name.
  fs::remove(out_ / "prefs.json");
  {
    auto game = start("Loading_br");
    ok(*game, {{"cmd", "step"}});
    // The counter is back at 1, but numbers 2 and 3 are taken on disk. The shot skips to 4 and the
    // counter follows it there, instead of moving on by one.
    EXPECT_EQ(shooter(*game)["index"], 1);
    pressL(*game);
    EXPECT_EQ(lastWarning(*game), "Screenshot saved: Screenshots/ --- Screenshot_4");
    EXPECT_EQ(shooter(*game)["index"], 4);
    ok(*game, {{"cmd", "quit"}});
  }
  EXPECT_EQ(filesIn(shots_),
            (std::vector<std::string>{"Screenshot_2.png", "Screenshot_3.png", "Screenshot_4.png"}));
}

TEST_F(ShotFiles, PastAFileSizeLimitAShotLeavesNothingAndTheNextOneWorksOnceLifted) {
  auto game = start("MainMenu", 8);
  // 6 is neither the counter's starting value nor the number the shot tries, so the check of the
  // store below would notice if the failed shot had written its count.
  ok(*game, {{"cmd", "setpref"}, {"key", "ScreenshotIndex"}, {"value", 6}});
  ok(*game, {{"cmd", "step"}});
  pressL(*game);  // the counter was read before the store was set: it starts at 1
  std::string w = lastWarning(*game);
  // rfind from position 0 matches at the start alone, so this checks the beginning of the message;
  // the cause follows the last colon.
  EXPECT_EQ(w.rfind("Screenshot not saved: Screenshots/ --- Screenshot_2: ", 0), 0u) << w;
  EXPECT_NE(w.find("File too large"), std::string::npos) << w;
  EXPECT_TRUE(filesIn(shots_).empty()) << "neither the shot nor a part of it";
  EXPECT_EQ(shooter(*game)["index"], 1);
  EXPECT_EQ(ok(*game, {{"cmd", "prefs"}})["values"]["ScreenshotIndex"], 6) << "the store is untouched";

  liftFileLimit(*game);
  pressL(*game);
  // The failed shot left the counter at 1, so the number 2 is tried again. The 6 in the store
  // plays no part in a game already running.
  EXPECT_EQ(lastWarning(*game), "Screenshot saved: Screenshots/ --- Screenshot_2");
  EXPECT_EQ(filesIn(shots_), std::vector<std::string>{"Screenshot_2.png"});
  ok(*game, {{"cmd", "quit"}});
}

TEST_F(ShotFiles, TheScreenshotCommandFailsCleanlyAndRefusesWhatIsNoFile) {
  auto game = start("Showcase", 8);
  ok(*game, {{"cmd", "step"}, {"frames", 5}});
  // A folder apart from out_, where the store lies, so that the listings show pictures and their
  // leftovers alone.
  fs::create_directories(out_ / "pictures");
  std::string target = (out_ / "pictures" / "shot.png").string();
  json reply = send(*game, {{"cmd", "screenshot"}, {"path", target}});
  // The default is true, so a reply without an "ok" field fails the check too.
  EXPECT_FALSE(reply.value("ok", true)) << reply.dump();
  EXPECT_NE(reply.value("error", "").find("File too large"), std::string::npos) << reply.dump();
  EXPECT_TRUE(filesIn(out_ / "pictures").empty()) << "a torn picture or its temporary file was left";
  ok(*game, {{"cmd", "step"}});  // the game goes on

  // Cut at its NUL, the first path would name the pictures folder and be refused as a folder. The
  // expected "NUL" shows that the whole path was looked at.
  struct Refused {
    std::string path, says;
  } refused[] = {
      {(out_ / "pictures").string() + std::string(1, '\0') + "x.png", "NUL"},
      {(out_ / "pictures").string(), "is a folder"},
      {"/dev/full", "device"},
  };
  for (const Refused& r : refused) {
    reply = send(*game, {{"cmd", "screenshot"}, {"path", r.path}});
    EXPECT_FALSE(reply.value("ok", true)) << reply.dump();
    EXPECT_NE(reply.value("error", "").find(r.says), std::string::npos) << reply.dump();
  }

  liftFileLimit(*game);
  ok(*game, {{"cmd", "screenshot"}, {"path", target}});
  EXPECT_TRUE(Picture(target).ok());
  EXPECT_EQ(filesIn(out_ / "pictures"), std::vector<std::string>{"shot.png"});
  ok(*game, {{"cmd", "quit"}});
}

}  // namespace
