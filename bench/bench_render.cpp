// Drawing cost of the windowed renderer: the showcase scene (every kind of
// component at once) drawn off-screen at 1920 x 1080 with SDL's software
// renderer, as a headless screenshot or a window without a GPU draws it.
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/render/offscreen.h"

namespace {

void BM_DrawShowcase1080p(benchmark::State& state) {
  engine::EngineSettings settings;
  settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  engine::Engine e(settings);
  e.log().setEcho(nullptr);
  engine::installPlatform(e);
  game::registerGame(e);
  e.readProject();  // the showcase needs nothing from it
  if (std::string err = e.openScene("Showcase"); !err.empty()) {
    state.SkipWithError(err.c_str());
    return;
  }
  // Half a second in: the animator has turned and the sparks are flying.
  for (int i = 0; i < 30; ++i) e.step();
  engine::OffscreenRenderer view(e, 1920, 1080);
  if (!view.error().empty()) {
    state.SkipWithError(view.error().c_str());
    return;
  }
  view.draw();  // rasterise and cache the pictures once, as the first frame of a scene does
  for (auto _ : state) {
    state.PauseTiming();
    e.step();  // the scene moves on, so the particles drawn change every frame
    state.ResumeTiming();
    view.draw();
    benchmark::ClobberMemory();
  }
  state.counters["drawn"] = view.renderer().stats().drawn;
  state.counters["skipped"] = view.renderer().stats().skipped;
}
BENCHMARK(BM_DrawShowcase1080p)->Unit(benchmark::kMillisecond);

}  // namespace
