// A liquid level at its heaviest: N taps (1, 10 or 20: about 120, 1,200 and
// 2,400 drops) pour for 2 s over a U glass on the ground. The engine run
// loads a level scene built like the shipped ones (the real template and
// behaviours), starts its physics with a real stroke of 60 segments through
// the drawing step, and then times 600 whole frames of 1/60 s. The Box2D run
// builds the same world from the same files, making the engine's Box2D calls
// in the engine's order (see bench/liquid_level.h), and times the same 600
// frames of spawning, stepping and what the glass does to the drops it
// counts. Both end with the same drops in the same places. Compare the two
// only within one run: the machine's speed varies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/liquid_level.h"
#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFrames = 600;

fs::path levelFolder(int taps) {
  return fs::temp_directory_path() / ("biryani-bench-puzzle-" + std::to_string(taps));
}

void count(benchmark::State& state, const liquid::Drops& drops) {
  state.counters["drops"] = static_cast<double>(drops.positions.size());
  state.counters["inGlass"] = drops.inGlass;
  double heights = 0;
  for (const b2Vec2& p : drops.positions) heights += p.y;
  state.counters["sumY"] = heights;
}

void BM_LiquidLevel_Engine(benchmark::State& state) {
  int taps = static_cast<int>(state.range(0));
  fs::path dir = levelFolder(taps);
  liquid::writeLevel(dir, taps);
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    auto e = liquid::openLevel(dir, error);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    liquid::drawLine(*e);
    state.ResumeTiming();

    for (int f = 0; f < kFrames; ++f) e->step();

    state.PauseTiming();
    count(state, liquid::dropsOf(*e));
    e.reset();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LiquidLevel_Engine)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LiquidLevel_Box2D(benchmark::State& state) {
  int taps = static_cast<int>(state.range(0));
  fs::path dir = levelFolder(taps);
  liquid::writeLevel(dir, taps);
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<liquid::BareLevel>(dir / "Bench.json", dir / "resources.json");
    if (!bare->error().empty()) {
      state.SkipWithError(bare->error().c_str());
      break;
    }
    bare->drawLine();
    state.ResumeTiming();

    for (int f = 0; f < kFrames; ++f) bare->frame();

    state.PauseTiming();
    count(state, bare->drops());
    bare.reset();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LiquidLevel_Box2D)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both worlds in one run, frame by frame in turn (which goes first alternates),
// each frame timed on its own: the load of a shared machine then falls on both
// alike, and the ratio of the two sums is the engine's cost over bare Box2D.
void BM_LiquidLevel_Lockstep(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  int taps = static_cast<int>(state.range(0));
  fs::path dir = levelFolder(taps);
  liquid::writeLevel(dir, taps);
  for (auto _ : state) {
    state.PauseTiming();
    std::string error;
    auto [e, bare] = liquid::openBoth(dir, error);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    liquid::drawLine(*e);
    bare->drawLine();
    state.ResumeTiming();

    liquid::SideBySide spent = liquid::stepSideBySide(*e, *bare, kFrames);
    Clock::duration inEngine = spent.engine, inBox2D = spent.box2d;

    state.PauseTiming();
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["engineMs"] = ms(inEngine);
    state.counters["box2dMs"] = ms(inBox2D);
    state.counters["ratio"] = ms(inEngine) / ms(inBox2D);
    std::vector<b2Vec2> ours = liquid::dropsOf(*e).positions, copy = bare->drops().positions;
    auto samePlace = [](b2Vec2 a, b2Vec2 b) { return a.x == b.x && a.y == b.y; };
    state.counters["samePlaces"] = std::equal(ours.begin(), ours.end(), copy.begin(), copy.end(), samePlace);
    e.reset();
    bare.reset();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LiquidLevel_Lockstep)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// The level menu with 100 buttons (the shipped menu's first button repeated)
// over a store that already holds what the menu writes and a star count for
// every level: from the load request to the end of the menu's first frame.
void BM_LoadLevelMenu100(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / "biryani-bench-menu";
  fs::create_directories(dir);
  fs::path scenes = BIRYANI_SOURCE_DIR "/scenes";
  liquid::copySceneFolders(scenes, dir);
  for (const char* f : {"project.json", "resources.json"})
    fs::copy_file(scenes / f, dir / f, fs::copy_options::overwrite_existing);
  json menu = json::parse(std::ifstream(scenes / "LevelMenu.json"));
  json* list = nullptr;
  std::function<void(json&)> look = [&](json& o) {
    if (o.value("name", "") == "LevelList") list = &o;
    if (o.contains("children"))
      for (json& c : o["children"]) look(c);
  };
  for (json& o : menu["objects"]) look(o);
  if (!list) {
    state.SkipWithError("the menu has no LevelList");
    return;
  }
  json button = (*list)["children"][0];
  (*list)["children"] = json::array();
  for (int i = 1; i <= 100; ++i) {
    json b = button;
    b["name"] = std::to_string(i);
    (*list)["children"].push_back(b);
  }
  std::ofstream(dir / "LevelMenu.json") << menu.dump();
  std::ofstream(dir / "Start.json") << json({{"objects", json::array()}}).dump();
  std::ofstream(dir / "build.json") << json({{"scenes", {"Start", "LevelMenu"}}}).dump();
  fs::path prefs = dir / "prefs.json";
  json stored = json::object();
  for (int k = 0; k <= 100; ++k) {
    stored[std::to_string(k)] = 1;
    stored["Star" + std::to_string(k)] = k % 4;
  }
  std::ofstream(prefs) << stored.dump();

  bool saved = false;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineSettings settings;
    settings.scenesDir = dir.string();
    auto e = std::make_unique<engine::Engine>(settings);
    e->log().setEcho(nullptr);
    engine::installPlatform(*e);
    game::registerGame(*e);
    std::string error = e->readProject();
    e->prefs().open(prefs.string(), &e->log());
    if (error.empty()) error = e->openScene("Start");
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    e->step();
    auto before = fs::last_write_time(prefs);
    state.ResumeTiming();

    e->loadScene("LevelMenu");
    e->step();  // the load takes effect at the end of this frame
    e->step();  // the menu's first frame

    state.PauseTiming();
    if (e->sceneName() != "LevelMenu") {
      state.SkipWithError(("the level menu did not load: " + e->sceneName()).c_str());
      break;
    }
    saved = saved || fs::last_write_time(prefs) != before;
    e.reset();
    state.ResumeTiming();
  }
  state.counters["saved"] = saved;  // a returning player's menu saves nothing
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadLevelMenu100)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
