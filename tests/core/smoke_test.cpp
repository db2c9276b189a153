/*
 * Runs the game binary headless through three driver commands and checks that an unknown one is
 * reported in the output while the process still exits with 0.
 */
#include <gtest/gtest.h>

#include "tests/support/scene_folder.h"

using testing_support::SceneFolder;

TEST(Smoke, DriverRepliesAndExits) {
  std::string out;
  int code = testing_support::runBiryani(
      "--headless --driver --scenes " BIRYANI_SOURCE_DIR
      "/tests/fixtures/engine --scene Empty --prefs /tmp/x",
      "{\"cmd\":\"step\",\"frames\":3}\n{\"cmd\":\"nope\"}\n{\"cmd\":\"quit\"}\n", out);
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("unknown command \\\"nope\\\""), std::string::npos) << out;
}
