// An L press in the window: the picture is the game area without the
// letterbox bars, at resolution times its size, and matches the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/render/display.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using render_test::Child;
using render_test::Picture;

TEST(WindowShot, AnLPressTakesTheGameAreaWithoutItsBars) {
  render_test::Xvfb xvfb;
  if (!xvfb.error().empty()) {
    if (render_test::xvfbOptional()) GTEST_SKIP() << "BIRYANI_NO_XVFB=1: " << xvfb.error();
    FAIL() << "this test needs Xvfb: " << xvfb.error();
  }
  testing_support::SceneFolder work;
  fs::path data = fs::path(work.path()) / "data";
  fs::create_directories(data);
  // Blocks of colour at known places; shots at resolution 1 are the game area's own size.
  work.writeSvg("art/block.svg", 216, 216);
  json blocks = json::array();
  for (int i = 0; i < 4; ++i)
    blocks.push_back({{"name", "Block" + std::to_string(i)},
                      {"position", {-6 + 4 * i, i % 2 == 0 ? 2 : -2}},
                      {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/block.svg"}}}}});
  work.addScene(
      "Blocks",
      {{"camera",
        {{"background", "#204060"}, {"components", {{{"type", "TakeScreenshot"}, {"resolution", 1}}}}}},
       {"objects", blocks}});
  // A window taller than 16:9: bars above and below the 1280 x 720 game area.
  Child game({BIRYANI_BINARY, "--driver", "--window", "1280x900", "--scenes", work.path(), "--scene",
              "Blocks", "--prefs", (data / "prefs.json").string()},
             {"DISPLAY=" + xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"});
  auto ok = [&](const json& command) {
    std::optional<json> reply = game.send(command, 60000);
    EXPECT_TRUE(reply && reply->value("ok", false))
        << command.dump() << " -> " << (reply ? reply->dump() : "none");
    return reply ? *reply : json::object();
  };
  ok({{"cmd", "step"}, {"frames", 10}});
  ok({{"cmd", "key"}, {"key", "l"}, {"action", "down"}});
  ok({{"cmd", "step"}});
  ok({{"cmd", "key"}, {"key", "l"}, {"action", "up"}});
  // The same frame drawn off-screen at the game area's size (the window
  // itself may still be catching up on its art).
  std::string window = (data / "area.png").string();
  ok({{"cmd", "screenshot"}, {"path", window}, {"width", 1280}, {"height", 720}});
  ok({{"cmd", "quit"}});
  EXPECT_EQ(game.wait(), 0);

  Picture shot((data / "Screenshots" / "Screenshot_2.png").string()), drawn(window);
  ASSERT_TRUE(shot.ok()) << "no shot in " << (data / "Screenshots");
  ASSERT_TRUE(drawn.ok());
  EXPECT_EQ(shot.width(), 1280);  // resolution 1 times the game area, not the window
  EXPECT_EQ(shot.height(), 720);
  ASSERT_EQ(drawn.height(), 720);
  // The shot is the game area, bars left out.
  auto cells = shot.downscaled(32, 18);
  int worst = 0;
  for (int cy = 0; cy < 18; ++cy)
    for (int cx = 0; cx < 32; ++cx) {
      Picture::Rgb sum;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          Picture::Rgb c = drawn.at(cx * 40 + x, cy * 40 + y);
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      Picture::Rgb mean{sum.r / 1600, sum.g / 1600, sum.b / 1600};
      worst = std::max(worst, render_test::distance(cells[cy * 32 + cx], mean));
    }
  EXPECT_LT(worst, 16) << "the shot is not the game area";
  EXPECT_GT(shot.colours(64), 1);
}

}  // namespace
