// The whole cooking flow of one variant, headless at 1/60 s and in process,
// played by the same real-input player as the flow test: how many game
// seconds it takes and how much faster than real time it runs.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_game.h"
#include "game/game.h"
#include "navigation/game_manager1.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "tests/flow/flow_player.h"

namespace {

void BM_CookingFlow(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::GameManager1::Instance().reset();  // the record outlives each engine here
    auto game = bench::gameEngine();
    engine::Engine& e = *game;
    if (!e.openScene("Startup").empty()) {
      state.SkipWithError("the game's scenes do not load");
      return;
    }
    engine::Driver driver(e);
    engine::installPlatformCommands(driver);
    game::registerGameCommands(driver);
    flow_test::FlowPlayer player([&](const nlohmann::json& c) { return driver.handle(c.dump()); });
    state.ResumeTiming();

    auto began = std::chrono::steady_clock::now();
    try {
      flow_test::FlowReport report = player.play("Lahore");
      gameSeconds += report.gameSeconds;
    } catch (const flow_test::FlowError& err) {
      state.SkipWithError(err.what());
      return;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  double runs = static_cast<double>(state.iterations());
  state.counters["game_seconds"] = gameSeconds / runs;
  state.counters["realtime_ratio"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_CookingFlow)->Unit(benchmark::kMillisecond);

}  // namespace
