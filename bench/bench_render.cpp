// Drawing cost of the windowed renderer: the main menu and the showcase scene
// (every kind of component at once) drawn off-screen at 1920 x 1080 with SDL's software
// renderer, as a headless screenshot or a window without a GPU draws it.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/render/offscreen.h"

namespace {

// The scene drawn at 1080p after half a second of play; pictures cached by a
// first draw, as the first frame of a scene does.
void drawScene(benchmark::State& state, const char* scene) {
  auto game = bench::gameEngine();
  engine::Engine& e = *game;
  if (std::string err = e.openScene(scene); !err.empty()) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) e.step();
  engine::OffscreenRenderer view(e, 1920, 1080);
  if (!view.error().empty()) {
    state.SkipWithError(view.error().c_str());
    return;
  }
  view.draw();
  for (auto _ : state) {
    state.PauseTiming();
    e.step();  // the scene moves on, so the particles drawn change every frame
    state.ResumeTiming();
    view.draw();
    benchmark::ClobberMemory();
  }
  state.counters["drawn"] = view.renderer().stats().drawn;
  state.counters["skipped"] = view.renderer().stats().skipped;
  state.counters["rasters"] = static_cast<double>(view.renderer().textures().size());
}

void BM_DrawShowcase1080p(benchmark::State& state) { drawScene(state, "Showcase"); }
BENCHMARK(BM_DrawShowcase1080p)->Unit(benchmark::kMillisecond);

void BM_DrawMainMenu1080p(benchmark::State& state) { drawScene(state, "MainMenu"); }
BENCHMARK(BM_DrawMainMenu1080p)->Unit(benchmark::kMillisecond);

}  // namespace
