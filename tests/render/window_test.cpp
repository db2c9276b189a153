// The game in a real window on an Xvfb display, driven through the driver
// on its standard input: what it shows (a screenshot, sampled), real X
// pointer events going through SDL into the game, and the headless picture
// matching the windowed one.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using render_test::Child;
using render_test::Picture;
using Rgb = render_test::Picture::Rgb;

const std::string kScenes = BIRYANI_SOURCE_DIR "/scenes";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = std::make_unique<render_test::Xvfb>();
    if (!xvfb_->error().empty()) {
      if (render_test::xvfbOptional()) GTEST_SKIP() << "BIRYANI_NO_XVFB=1: " << xvfb_->error();
      FAIL() << "the window tests need Xvfb: " << xvfb_->error()
             << ". Install it, or set BIRYANI_NO_XVFB=1 to skip these tests.";
    }
    out_ = fs::path(folder_.path()) / "out";
    fs::create_directories(out_);
  }

  // The windowed game on the display, 1280 x 720, driven on stdin.
  std::unique_ptr<Child> startWindow(const std::string& scenes, const std::string& scene,
                                     const std::vector<std::string>& moreEnv = {}) {
    // Under the sanitizers: the X, GL and D-Bus libraries keep a few
    // allocations to the end, which is no fault of the game; headless
    // runs check its own leaks.
    std::vector<std::string> env = {"DISPLAY=" + xvfb_->display(), "ASAN_OPTIONS=detect_leaks=0"};
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    auto child = std::make_unique<Child>(
        std::vector<std::string>{BIRYANI_BINARY, "--driver", "--scenes", scenes, "--scene", scene, "--window",
                                 "1280x720", "--prefs", (out_ / "prefs.json").string(), "--trace",
                                 (out_ / "trace.jsonl").string()},
        env);
    EXPECT_TRUE(child->running());
    return child;
  }

  static json ok(Child& child, const json& command) {
    std::optional<json> reply = child.send(command);
    EXPECT_TRUE(reply.has_value()) << "no reply to " << command.dump();
    if (!reply) return json::object();
    EXPECT_TRUE(reply->value("ok", false)) << reply->dump();
    return *reply;
  }

  std::string xdotool(const std::string& args) {
    std::string output;
    int rc = render_test::runWithDisplay(xvfb_->display(), "xdotool " + args, &output);
    EXPECT_EQ(rc, 0) << "xdotool " << args << ": " << output;
    return output;
  }

  std::unique_ptr<render_test::Xvfb> xvfb_;
  testing_support::SceneFolder folder_;
  fs::path out_;
};

// Places of the showcase, in reference pixels, and what is drawn there.
struct Sample {
  const char* what;
  int x, y;
  Rgb colour;
};
const Sample kShowcase[] = {
    {"RedBlock", 258, 270, {0xe0, 0x20, 0x20}},
    {"GreenBlock", 258, 810, {0x20, 0xc0, 0x40}},
    {"BlueBlock, turned", 636, 270, {0x20, 0x40, 0xe0}},
    {"TintedBlock, white tinted orange", 636, 810, {0xff, 0x80, 0x00}},
    {"OrderHigh over OrderLow", 1000, 300, {0xd0, 0x20, 0xd0}},
    {"OrderLow", 880, 200, {0xf0, 0xd0, 0x20}},
    {"DepthNear over the farther DepthFar", 1000, 850, {0xff, 0x80, 0xc0}},
    {"DepthFar", 880, 740, {0x20, 0xd0, 0xd0}},
    {"the slider's fill", 1500, 420, {0x40, 0xa0, 0xf0}},
    {"the camera's background", 60, 1000, {0x1e, 0x24, 0x30}},
};

TEST_F(Window, ShowsTheShowcaseWhereTheSceneSaysWithAScreenshot) {
  auto game = startWindow(kScenes, "Showcase");
  ok(*game, {{"cmd", "step"}, {"frames", 30}});
  std::string shot = (out_ / "window.png").string();
  json reply = ok(*game, {{"cmd", "screenshot"}, {"path", shot}});
  EXPECT_EQ(reply["width"], 1280);
  EXPECT_EQ(reply["height"], 720);
  ok(*game, {{"cmd", "quit"}});
  EXPECT_EQ(game->wait(), 0);

  Picture picture(shot);
  ASSERT_TRUE(picture.ok());
  ASSERT_EQ(picture.width(), 1280);
  EXPECT_GT(picture.colours(64), 20) << "the picture is (nearly) blank";
  for (const Sample& s : kShowcase) {
    Rgb c = picture.at(s.x * 2 / 3, s.y * 2 / 3);  // the window is 2/3 of the reference
    EXPECT_LE(render_test::distance(c, s.colour), 12)
        << s.what << " at (" << s.x << ", " << s.y << ") is (" << c.r << ", " << c.g << ", " << c.b << ")";
  }
}

// Driven, a window plays as exactly as a headless run. The audio device is
// opened in the background, yet what it answered (here: no such sound card)
// is in the trace at the first frame on every run, however long it took.
TEST_F(Window, TheAudioDevicesAnswerIsInTheTraceAtTheFirstFrame) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    auto game = startWindow(kScenes, "MainMenu", {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99"});
    ok(*game, {{"cmd", "step"}});
    json trace = ok(*game, {{"cmd", "trace"}});
    std::vector<json> audio;
    for (const json& line : trace["lines"])
      if (line.value("text", "").rfind("audio:", 0) == 0) audio.push_back(line);
    ASSERT_EQ(audio.size(), 1u) << "the device's answer is not in the trace after the first frame";
    EXPECT_EQ(audio[0]["frame"], 1) << audio[0].dump();
    EXPECT_NE(audio[0]["text"].get<std::string>().find("no audio device"), std::string::npos) << audio[0];
    ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->wait(), 0);
  }
}

TEST_F(Window, HeadlessPictureMatchesTheWindow) {
  std::string headless = (out_ / "headless.png").string(), windowed = (out_ / "windowed.png").string();
  std::string output;
  std::string script = json{{"cmd", "step"}, {"frames", 30}}.dump() + "\n" +
                       json{{"cmd", "screenshot"}, {"path", headless}}.dump() + "\n";
  ASSERT_EQ(testing_support::runBiryani(
                "--headless --driver --scene Showcase --prefs " + (out_ / "p.json").string(), script, output),
            0);
  auto game = startWindow(kScenes, "Showcase");
  ok(*game, {{"cmd", "step"}, {"frames", 30}});
  ok(*game, {{"cmd", "screenshot"}, {"path", windowed}});
  ok(*game, {{"cmd", "quit"}});

  Picture a(headless), b(windowed);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.width(), 1920);
  EXPECT_EQ(b.width(), 1280);
  // Same layout: 48 x 27 cells of each, compared colour by colour.
  auto ca = a.downscaled(48, 27), cb = b.downscaled(48, 27);
  double total = 0;
  int worst = 0;
  for (std::size_t i = 0; i < ca.size(); ++i) {
    int d = render_test::distance(ca[i], cb[i]);
    total += d;
    worst = std::max(worst, d);
  }
  // Measured: 0.7 on average and 10 at worst (edges rasterised at two sizes);
  // a block moved by a quarter of a cell (10 px) already breaks the second.
  EXPECT_LT(total / static_cast<double>(ca.size()), 2.5);
  EXPECT_LT(worst, 32);
}

TEST_F(Window, RealPointerEventsReachTheGame) {
  // A sprite button (a behaviour on its own collider) that echoes into the
  // trace through a probe, beside the showcase's UI button.
  for (const char* art : {"art/btn_play_up.svg", "art/btn_play_down.svg", "art/btn_play_pressed.svg"})
    folder_.writeFile(art, readFile(kScenes + "/" + art));
  folder_.writeFile("buttons/play.json", readFile(kScenes + "/buttons/play.json"));
  json probe = {{"name", "Probe"}, {"components", {{{"type", "TraceProbe"}, {"label", "probe"}}}}};
  json spriteButton = {
      {"name", "Play"},
      {"position", {-4, 0}},
      {"components",
       {{{"type", "ToolkitSprite"}, {"collection", "buttons/play.json"}},
        {{"type", "SpriteButton"}, {"targetObject", "Probe"}, {"ActionUp", "Echo"}, {"itemNumber", 5}}}}};
  json uiButton = {{"name", "Press"},
                   {"position", {500, 0}},
                   {"components",
                    {{{"type", "UiRect"}, {"size", {300, 120}}},
                     {{"type", "Image"}, {"color", "#e0a020"}},
                     {{"type", "Button"}, {"target", "Probe"}, {"operation", "Echo"}, {"argument", 9}}}}};
  json canvas = {{"name", "UI"}, {"components", {{{"type", "Canvas"}}}}, {"children", {uiButton}}};
  json scene = {{"camera", {{"background", "#203040"}}}, {"objects", {probe, spriteButton, canvas}}};
  folder_.addScene("Clicks", scene);

  auto game = startWindow(folder_.path(), "Clicks");
  ok(*game, {{"cmd", "step"}, {"frames", 5}});
  std::string id = xdotool("search --sync --onlyvisible --name '^Biryani$'");
  id = id.substr(0, id.find('\n'));
  ASSERT_FALSE(id.empty());

  auto clickAt = [&](int refX, int refY) {
    // Window pixels are 2/3 of the reference screen's.
    xdotool("mousemove --sync --window " + id + " " + std::to_string(refX * 2 / 3) + " " +
            std::to_string(refY * 2 / 3) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the X server deliver
    ok(*game, {{"cmd", "step"}, {"frames", 30}});
  };
  auto echoed = [&](int n) {
    json trace = ok(*game, {{"cmd", "trace"}});
    for (auto& line : trace["lines"])
      if (line.dump().find("probe echo " + std::to_string(n)) != std::string::npos) return true;
    return false;
  };

  EXPECT_FALSE(echoed(5));
  clickAt(960 - 432, 540);  // the sprite button at world (-4, 0)
  EXPECT_TRUE(echoed(5)) << "a real click on the sprite button did not reach its behaviour";
  EXPECT_FALSE(echoed(9));
  clickAt(960 + 500, 540);  // the UI button
  EXPECT_TRUE(echoed(9)) << "a real click on the UI button did not reach it";

  // SDL turns SIGTERM into SDL_QUIT, as closing the window does: the game
  // quits as the application would, with its quit calls and the trace's "quit".
  kill(game->pid(), SIGTERM);
  EXPECT_EQ(game->wait(), 0);
  EXPECT_NE(readFile((out_ / "trace.jsonl").string()).find("\"event\":\"quit\""), std::string::npos);
}

}  // namespace
