// The window's command-line flags, beside the ones that were there before.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

std::string parse(std::vector<std::string> args, app::Options& o) {
  args.insert(args.begin(), "biryani");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::parseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(WindowFlags, SizeFullScreenAndFrameTime) {
  app::Options o;
  ASSERT_EQ(parse({}, o), "");
  EXPECT_FALSE(o.headless);  // a window unless told otherwise
  EXPECT_EQ(o.windowWidth, 1280);
  EXPECT_EQ(o.windowHeight, 720);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.showFrameTime);

  app::Options w;
  ASSERT_EQ(parse({"--window", "800x450", "--fullscreen", "--fps", "--driver", "--scene", "Showcase"}, w),
            "");
  EXPECT_EQ(w.windowWidth, 800);
  EXPECT_EQ(w.windowHeight, 450);
  EXPECT_TRUE(w.fullscreen);
  EXPECT_TRUE(w.showFrameTime);
  EXPECT_TRUE(w.driver);
  EXPECT_EQ(w.scene, "Showcase");

  for (const char* bad :
       {"800", "800x", "x600", "800x600x2", "wide", "100x100", "800.5x600", "-800x600", "9000x600"}) {
    app::Options b;
    std::string err = parse({"--window", bad}, b);
    EXPECT_NE(err.find("--window needs WIDTHxHEIGHT"), std::string::npos) << bad << ": " << err;
  }
  app::Options missing;
  EXPECT_NE(parse({"--window"}, missing), "");
}

}  // namespace
