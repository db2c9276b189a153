// Headless frame cost of the real scenes, and of a frame that changes a
// stored preference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_game.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

using bench::gameEngine;

// Half a second into the scene, so the start-up work is behind it.
// walkTree: each call stage walks the whole tree, as before the frame list,
// and the UI reads every element under its canvases for its layout, as
// before it read only its widgets.
void frameOf(benchmark::State& state, const char* scene, bool walkTree = false) {
  engine::EngineSettings settings;
  settings.walkTreeEachStage = walkTree;
  auto e = gameEngine(settings);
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

void BM_FrameLevelMenu(benchmark::State& state) { frameOf(state, "LevelMenu"); }
BENCHMARK(BM_FrameLevelMenu)->Unit(benchmark::kMicrosecond);

void BM_FrameMainMenu_TreeWalk(benchmark::State& state) { frameOf(state, "MainMenu", true); }
BENCHMARK(BM_FrameMainMenu_TreeWalk)->Unit(benchmark::kMicrosecond);

void BM_FrameLevelMenu_TreeWalk(benchmark::State& state) { frameOf(state, "LevelMenu", true); }
BENCHMARK(BM_FrameLevelMenu_TreeWalk)->Unit(benchmark::kMicrosecond);

// Changes one of the store's keys every frame, as a score or a setting does.
class KeyChanger : public engine::Behaviour {
 public:
  void update() override {
    ++n_;
    prefs().set("key" + std::to_string(n_ % 100), n_);
  }

 private:
  int n_ = 0;
};

// A frame that changes one of 100 stored keys, with the store writing behind
// on its own thread: the frame pays for the copy it hands over, not the disk.
void BM_FrameWithPrefChange(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / "biryani-bench-prefs";
  fs::create_directories(folder);
  {
    engine::Engine e;
    e.log().setEcho(nullptr);
    e.prefs().open((folder / "prefs.json").string(), &e.log());
    e.prefs().setWriteBehind(true);
    for (int i = 0; i < 100; ++i) e.prefs().set("key" + std::to_string(i), -1);
    e.create("changer").add<KeyChanger>();
    e.step();
    for (auto _ : state) e.step();
    if (!e.prefs().flush()) state.SkipWithError("the store could not be saved");
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_FrameWithPrefChange)->Unit(benchmark::kMicrosecond);

}  // namespace
