// The window's command-line flags, beside the ones that were there before.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

// Each test runs a list of flags through app::parseOptions, then checks the returned text, which
// is empty on success, and the fields left in its Options. The helper puts a program name first,
// where argv[0] belongs, and only then takes pointers into its own copy of the strings, because
// the insert can move them. No null pointer follows the last argument, so the count alone marks
// the end.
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

  // 800x450 passes above while 100x100 and 9000x600 fail here, so a well-formed size must also be
  // within limits.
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

namespace {

TEST(NumberFlags, OutOfRangeOrNotFiniteIsRefusedNamingTheFlag) {
  struct Case {
    std::vector<std::string> args;
    const char* flag;  // empty: accepted
  };
  // The accepted rows sit on the limits: --dt takes 0.0001 and 1 themselves, and --seed stops at
  // 4294967295, the largest 32-bit unsigned value. Narrowed to 32 bits, 4294967297 would wrap to
  // 1, so it has to be refused before any such conversion.
  const Case cases[] = {
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "inf"}, "--dt"},
      {{"--dt", "1e-300"}, "--dt"},
      {{"--dt", "0.00009"}, "--dt"},
      {{"--dt", "1.5"}, "--dt"},
      {{"--dt", "0.0001"}, ""},
      {{"--dt", "1"}, ""},
      {{"--seed", "1.5"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "4294967297"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "nan"}, "--seed"},
      {{"--seed", "4294967295"}, ""},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "-0.5"}, "--seconds"},
      {{"--seconds", "0"}, ""},
      {{"--monkey", "0"}, "--monkey"},
      {{"--monkey", "nan"}, "--monkey"},
      {{"--monkey", "120"}, "--monkey"},  // it needs --headless
      {{"--headless", "--monkey", "120"}, ""},
      {{"--headless", "--monkey", "120", "--driver"}, "--monkey"},
      {{"--window", "1e300x600"}, "--window"},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string err = parse(c.args, o);
    // Every row needs at least two arguments, since the first two are read unconditionally.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : ""));
    // rfind from position 0 can match only at the start, so the error must begin with the flag's
    // name.
    if (*c.flag)
      EXPECT_EQ(err.rfind(c.flag, 0), 0u) << err;
    else
      EXPECT_EQ(err, "");
  }
  // Acceptance alone would not show a rounded or clamped value, so the limits are read back
  // exactly.
  app::Options o;
  ASSERT_EQ(parse({"--seed", "4294967295", "--dt", "0.0001"}, o), "");
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dt, 0.0001);
}

}  // namespace
