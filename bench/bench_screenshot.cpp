// A warm headless screenshot: the main menu drawn off-screen at 1920 x 1080
// and written as a PNG file, as the driver's screenshot command does it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/bench_game.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/render/offscreen.h"

namespace {

void BM_Screenshot1080p(benchmark::State& state) {
  auto game = bench::gameEngine();
  engine::Engine& e = *game;
  if (std::string err = e.openScene("MainMenu"); !err.empty()) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) e.step();
  std::string path =
      (std::filesystem::temp_directory_path() / ("biryani-bench-" + std::to_string(::getpid()) + ".png"))
          .string();
  engine::Screenshooter shoot = engine::offscreenScreenshots(e);
  int width = 0, height = 0;
  if (std::string err = shoot(path, width, height); !err.empty()) {  // warm: the pictures are rasterised
    state.SkipWithError(err.c_str());
    return;
  }
  for (auto _ : state) {
    std::string err = shoot(path, width, height);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_Screenshot1080p)->Unit(benchmark::kMillisecond);

}  // namespace
