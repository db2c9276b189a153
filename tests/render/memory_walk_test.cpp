// Memory over a long play: every scene of the build order visited in turn,
// three rounds, drawn off-screen, and the driver's "stats" read at each.
// The art of a scene left is released, and nothing piles up round by round.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/driver/stats.h"
#include "platform/platform.h"
#include "platform/render/offscreen.h"
#include "platform/render/render_stats.h"
#include "tests/support/game_engine.h"

namespace {

using nlohmann::json;

TEST(MemoryWalk, ScenesLeftReleaseTheirArtAndObjectsDoNotPileUp) {
  auto game = testing_support::gameEngine();
  engine::Engine& e = *game;
  const std::vector<std::string>& order = e.buildOrder();
  ASSERT_FALSE(order.empty());
  int mainMenu = e.buildIndexOf("MainMenu");
  ASSERT_GE(mainMenu, 0);
  ASSERT_EQ(e.openScene(order.front()), "");
  engine::Driver driver(e);
  engine::installPlatformCommands(driver);
  engine::addStatsCommand(driver, engine::reportRenderStats);
  engine::OffscreenRenderer view(e, 960, 540);
  ASSERT_EQ(view.error(), "");

  constexpr int kRounds = 3;
  // By scene: the stats of each round's visit.
  std::map<std::string, std::vector<json>> visits;
  auto visit = [&](int index) {
    e.loadScene(index);
    e.step();
    e.step();
    view.draw();  // the first frame of the scene: what the last one held goes
    view.draw();
    json stats = driver.handle(R"({"cmd": "stats"})");
    EXPECT_EQ(stats["ok"], true) << stats;
    visits[order[static_cast<std::size_t>(index)]].push_back(stats);
  };
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < static_cast<int>(order.size()); ++i) visit(i);
    visit(mainMenu);
  }

  for (auto& [scene, stats] : visits) {
    SCOPED_TRACE(scene);
    const json& first = stats.front();
    EXPECT_GT(first["objects"].get<int>(), 0);
    EXPECT_GT(first["residentBytes"].get<long long>(), 0);
    EXPECT_GE(first["peakResidentBytes"].get<long long>(), first["residentBytes"].get<long long>());
    double bytes = first["textureBytes"].get<double>();
    for (std::size_t r = 1; r < stats.size(); ++r) {
      SCOPED_TRACE("visit " + std::to_string(r + 1));
      EXPECT_LE(stats[r]["textureBytes"].get<double>(), bytes * 1.1 + 1) << stats[r];
      EXPECT_GE(stats[r]["textureBytes"].get<double>(), bytes * 0.9) << stats[r];
    }
    // Trees kept across loads are made on the first round; after that a
    // visit holds what the one before it held.
    const json& last = stats.back();
    const json& before = stats[stats.size() - 2];
    EXPECT_EQ(last["objects"], before["objects"]);
    EXPECT_EQ(last["components"], before["components"]);
  }
  const json& menu = visits["MainMenu"].back();
  EXPECT_GT(menu["textures"].get<int>(), 0);
  std::printf(
      "[ memory walk ] %zu scenes, %d rounds: MainMenu holds %d objects, %d textures of %lld bytes; "
      "resident %lld bytes, peak %lld bytes\n",
      order.size(), kRounds, menu["objects"].get<int>(), menu["textures"].get<int>(),
      menu["textureBytes"].get<long long>(), menu["residentBytes"].get<long long>(),
      menu["peakResidentBytes"].get<long long>());
}

}  // namespace
