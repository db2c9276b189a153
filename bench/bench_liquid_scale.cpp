// Water at scale: N drops (300, 1,200, 4,800) poured from rows of taps onto
// a drawn line and the floor of a level, left to settle, and then the
// settled frames timed, the game against the same world in bare Box2D (see
// bench/liquid_level.h), a frame of each in turn so the machine's load falls
// on both alike. The taps hold 120 drops each; the level's cap on live drops
// is set to N, so the last tap stops at exactly N.
//
// Time is the engine's mean settled frame (manual time); box2dMs the bare
// copy's, ratio the engine over Box2D, awake the drops still awake at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/liquid_level.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/offscreen.h"
#include "puzzle/live_drops.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDropsPerTap = 120;       // 2 s of one drop a tick
constexpr int kSettleFrames = 20 * 60;  // the pour and the pile coming to rest
constexpr int kTimedFrames = 2 * 60;

int awakeDrops(engine::Engine& e) {
  int awake = 0;
  for (const char* tag : {"DynamicParticle", "InGlassWater"})
    for (engine::Object* o : e.findWithTag(tag))
      if (auto* body = o->get<engine::RigidBody2D>(); body && body->isAwake()) ++awake;
  return awake;
}

void pourAndTime(benchmark::State& state, int settleFrames, int timedFrames) {
  int drops = static_cast<int>(state.range(0));
  int taps = (drops + kDropsPerTap - 1) / kDropsPerTap;
  fs::path dir = fs::temp_directory_path() / ("biryani-bench-scale-" + std::to_string(drops));
  liquid::writeRowsLevel(dir, taps);
  for (auto _ : state) {
    std::string error;
    auto [e, bare] = liquid::openBoth(dir, error);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    game::LiveDrops::of(*e).setCap(drops);
    bare->setCap(drops);
    liquid::drawLine(*e);
    bare->drawLine();
    for (int f = 0; f < settleFrames; ++f) {
      e->step();
      bare->frame();
    }

    liquid::SideBySide spent = liquid::stepSideBySide(*e, *bare, timedFrames);
    Clock::duration inEngine = spent.engine, inBox2D = spent.box2d;
    auto perFrame = [&](Clock::duration d) { return std::chrono::duration<double>(d).count() / timedFrames; };
    state.SetIterationTime(perFrame(inEngine));
    state.counters["box2dMs"] = perFrame(inBox2D) * 1000;
    state.counters["ratio"] = perFrame(inEngine) / perFrame(inBox2D);
    liquid::Drops ours = liquid::dropsOf(*e);
    state.counters["drops"] = static_cast<double>(ours.positions.size());
    state.counters["bareDrops"] = static_cast<double>(bare->drops().positions.size());
    state.counters["awake"] = awakeDrops(*e);
    state.counters["contacts"] = bare->contactCount();
  }
  fs::remove_all(dir);
}
void BM_LiquidScale(benchmark::State& state) { pourAndTime(state, kSettleFrames, kTimedFrames); }
BENCHMARK(BM_LiquidScale)
    ->Arg(300)
    ->Arg(1200)
    ->Arg(4800)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The same a few seconds after the taps close (5 s from the release, 30
// frames timed): whether a big pile is still awake, and what a frame of it
// costs, in minutes where the full run of 4,800 takes a quarter of an hour.
void BM_LiquidScaleQuick(benchmark::State& state) { pourAndTime(state, 5 * 60, 30); }
BENCHMARK(BM_LiquidScaleQuick)->Arg(4800)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Drawing a level's full measure of water: 2,000 drops (the cap) poured from
// rows of taps, drawn at 1920 x 1080 with SDL's software renderer as a
// window without a GPU draws them (the drop art already rasterised).
void BM_DrawDrops1080p(benchmark::State& state) {
  int drops = static_cast<int>(state.range(0));
  int taps = (drops + kDropsPerTap - 1) / kDropsPerTap;
  fs::path dir = fs::temp_directory_path() / ("biryani-bench-draw-" + std::to_string(drops));
  liquid::writeRowsLevel(dir, taps);
  std::string error;
  auto e = liquid::openLevel(dir, error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  game::LiveDrops::of(*e).setCap(drops);
  liquid::drawLine(*e);
  for (int f = 0; f < 150; ++f) e->step();  // the pour, and the last drops on their way
  engine::OffscreenRenderer view(*e, 1920, 1080);
  if (!view.error().empty()) {
    state.SkipWithError(view.error().c_str());
    return;
  }
  view.draw();
  for (auto _ : state) {
    view.draw();
    benchmark::ClobberMemory();
  }
  state.counters["drops"] = static_cast<double>(liquid::dropsOf(*e).positions.size());
  state.counters["drawn"] = view.renderer().stats().drawn;
  fs::remove_all(dir);
}
BENCHMARK(BM_DrawDrops1080p)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
