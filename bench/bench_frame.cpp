// Headless frame cost of the real scenes, and what a frame that changes a
// stored preference costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<engine::Engine> gameEngine() {
  engine::EngineSettings settings;
  settings.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  game::registerGame(*e);
  e->readProject();
  return e;
}

// Half a second into the scene, so the start-up work is behind it.
void frameOf(benchmark::State& state, const char* scene) {
  auto e = gameEngine();
  if (std::string err = e->openScene(scene); !err.empty()) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) e->step();
  for (auto _ : state) e->step();
  int objects = 0;
  e->forEachObject([&](engine::Object&) { ++objects; });
  state.counters["objects"] = objects;
}

void BM_FrameMainMenu(benchmark::State& state) { frameOf(state, "MainMenu"); }
BENCHMARK(BM_FrameMainMenu)->Unit(benchmark::kMicrosecond);

void BM_FrameShowcase(benchmark::State& state) { frameOf(state, "Showcase"); }
BENCHMARK(BM_FrameShowcase)->Unit(benchmark::kMicrosecond);

}  // namespace
