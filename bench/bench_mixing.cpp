// One headless frame of "Mixing" in the middle of a pour: the flame, the
// oil's stream and the bubbles emitting, the layer growing, the bottle moving.
#include <benchmark/benchmark.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/core/trace_event.h"
#include "platform/driver/driver.h"
#include "platform/media/particle_emitter.h"
#include "platform/platform.h"
#include "platform/sprites/sprite_base.h"

namespace {

using nlohmann::json;

struct Pour {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Driver> driver;
  // Negative until the log shows the pour; the timed window is measured from this moment.
  double startedAt = -1;  // game time of "in pan"
};

// The driver takes its commands as JSON text. The reply is dropped, so startPour judges success by
// the state of the scene afterwards.
void send(engine::Driver& d, const json& command) { d.handle(command.dump()); }

// Lights the stove and drags the oil into the pan with a finger, then runs
// 0.2 s into the pour; false when the pour did not start or an emitter is idle.
bool startPour(Pour& p) {
  engine::EngineSettings s;
  s.scenesDir = BIRYANI_SOURCE_DIR "/scenes";
  p.engine = std::make_unique<engine::Engine>(s);
  p.engine->log().setEcho(nullptr);
  engine::installPlatform(*p.engine);
  game::registerGame(*p.engine);
  if (!p.engine->readProject().empty() || !p.engine->openScene("Mixing").empty()) return false;
  p.driver = std::make_unique<engine::Driver>(*p.engine);
  engine::Driver& d = *p.driver;
  send(d, {{"cmd", "step"}});
  send(d, {{"cmd", "click"}, {"name", "b2"}});
  send(d, {{"cmd", "run"}, {"seconds", 3.5}});
  engine::Object* oil = p.engine->find("oil");
  engine::Object* pan = p.engine->find("pan");
  if (!oil || !pan) return false;
  auto from = engine::spriteBounds(*oil);
  auto target = engine::spriteBounds(*pan);
  if (!from || !target) return false;
  engine::Vec2 grab = from->centre();
  engine::Vec3 pivot = oil->position();
  // Shifts the finger by the way from the oil's pivot to the pan's centre, so the pivot ends on
  // the centre if the oil keeps its offset from the finger. With the grab at (1, 2), the pivot at
  // (1, 1) and the pan at (4, 0), the finger goes to (4, 1).
  engine::Vec2 to{grab.x + target->centre().x - pivot.x, grab.y + target->centre().y - pivot.y};
  send(d, {{"cmd", "touch"}, {"id", 1}, {"phase", "began"}, {"x", grab.x}, {"y", grab.y}});
  send(d, {{"cmd", "step"}});
  // Twelve equal moves with a frame after each, so the game sees a drag and not a jump. The touch
  // already began at k = 0, hence the start at 1; i = 6 is halfway and i = 12 is the target.
  for (int i = 1; i <= 12; ++i) {
    float k = i / 12.f;
    send(d, {{"cmd", "touch"},
             {"id", 1},
             {"phase", "moved"},
             {"x", grab.x + (to.x - grab.x) * k},
             {"y", grab.y + (to.y - grab.y) * k}});
    send(d, {{"cmd", "step"}});
  }
  send(d, {{"cmd", "touch"}, {"id", 1}, {"phase", "ended"}, {"x", to.x}, {"y", to.y}});
  send(d, {{"cmd", "step"}});
  // The event name is tested first, so the text is looked up only on log entries. If the text
  // occurs more than once, the last time wins.
  for (const auto& e : p.engine->log().events())
    if (e.event == "log" && e.fields["text"] == "in pan") p.startedAt = e.time;
  if (p.startedAt < 0) return false;
  while (p.engine->clock().time() < p.startedAt + 0.2) p.engine->step();
  for (const char* name : {"fir", "oil_par", "bul"}) {
    engine::Object* o = p.engine->find(name);
    // A missing object or one without an emitter counts as idle, and the start fails.
    auto* emitter = o ? o->get<engine::ParticleEmitter>() : nullptr;
    if (!emitter || !emitter->isEmitting()) return false;
  }
  return true;
}

std::size_t liveParticles(const engine::Engine& e) {
  std::size_t n = 0;
  for (auto* emitter : e.findComponents<engine::ParticleEmitter>()) n += emitter->particles().size();
  return n;
}

void BM_FrameMixingPour(benchmark::State& state) {
  Pour pour;
  if (!startPour(pour)) {
    state.SkipWithError("the oil did not pour (or the flame, its stream or the bubbles are idle)");
    return;
  }
  double particles = 0, frames = 0;
  for (auto _ : state) {
    // The pour is timed from 0.2 s to 2.2 s after it began, about 120 frames of 1/60 s; then a new
    // engine plays up to the same point again. That replay costs no measured time, because only
    // what SetIterationTime receives is counted.
    if (pour.engine->clock().time() >= pour.startedAt + 2.2) {
      if (!startPour(pour)) {
        state.SkipWithError("the oil did not pour (or the flame, its stream or the bubbles are idle)");
        return;
      }
    }
    // The two clock readings enclose the step alone, which leaves the particle count below out of
    // the result.
    auto begin = std::chrono::steady_clock::now();
    pour.engine->step();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    particles += static_cast<double>(liveParticles(*pour.engine));
    frames += 1;
  }
  // The mean number of live particles a frame, or 0 when no frame was timed.
  state.counters["particles"] = frames > 0 ? particles / frames : 0;
}
BENCHMARK(BM_FrameMixingPour)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
