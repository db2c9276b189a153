// The level list the puzzle tests walk: a build order without levels must
// fail the test that asks, not hand it an empty list to pass over.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/puzzle/puzzle_support.h"

using Scenes = std::vector<std::string>;

TEST(LevelScenes, AreThoseAfterTheLevelMenu_NoneIsAFailure) {
  EXPECT_EQ(puzzle_test::levelsIn({"MainMenu", "LevelMenu", "1", "2"}), (Scenes{"1", "2"}));
  EXPECT_NONFATAL_FAILURE(puzzle_test::levelsIn({"MainMenu", "LevelMenu"}),
                          "no level scene after \"LevelMenu\"");
  EXPECT_NONFATAL_FAILURE(puzzle_test::levelsIn({"MainMenu", "1", "2"}), "has no \"LevelMenu\"");
  EXPECT_NONFATAL_FAILURE(puzzle_test::levelsIn({}), "has no \"LevelMenu\"");
}
