// The benchmark's bare Box2D copy of a liquid level against the game itself:
// after the same stroke and the same frames it holds the same drops in the
// same places, so the benchmark times both on one world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bench/liquid_level.h"
#include "platform/physics/physics_2d.h"
#include "tests/support/scene_folder.h"

namespace {

struct Pour {
  int taps;
  int frames;
  int atLeastInGlass;  // so that the glass's work on drops is part of what is compared
};

class BareLiquid : public ::testing::TestWithParam<Pour> {};

TEST_P(BareLiquid, HoldsTheGamesDropsInTheGamesPlaces) {
  const Pour pour = GetParam();
  testing_support::SceneFolder folder;
  std::filesystem::path dir = folder.path();
  liquid::writeLevel(dir, pour.taps);
  std::string error;
  auto game = liquid::openLevel(dir, error);
  ASSERT_EQ(error, "");
  liquid::BareLevel bare(dir / "Bench.json", dir / "resources.json");
  ASSERT_EQ(bare.error(), "");

  liquid::drawLine(*game);
  bare.drawLine();
  auto* physics = game->system<engine::Physics2D>();
  EXPECT_EQ(bare.stepCount(), physics->stepCount());
  EXPECT_EQ(static_cast<std::size_t>(bare.bodyCount()), physics->bodyCount());  // the line is one body

  for (int f = 0; f < pour.frames; ++f) {
    game->step();
    bare.frame();
  }
  EXPECT_EQ(bare.stepCount(), physics->stepCount());
  liquid::Drops ours = liquid::dropsOf(*game), copy = bare.drops();
  ASSERT_EQ(copy.positions.size(), ours.positions.size());
  EXPECT_EQ(copy.inGlass, ours.inGlass);
  EXPECT_GE(ours.inGlass, pour.atLeastInGlass);
  float worst = 0;
  for (std::size_t i = 0; i < ours.positions.size(); ++i)
    worst = std::max({worst, std::fabs(copy.positions[i].x - ours.positions[i].x),
                      std::fabs(copy.positions[i].y - ours.positions[i].y)});
  EXPECT_LE(worst, 1e-4f) << "the farthest drop of " << ours.positions.size() << " is off by " << worst;
}

// One tap pours into the glass; with three, two pour onto the fallen line as well.
INSTANTIATE_TEST_SUITE_P(Pours, BareLiquid, ::testing::Values(Pour{1, 120, 20}, Pour{3, 120, 20}));

}  // namespace
