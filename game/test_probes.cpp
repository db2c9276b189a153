/*
 * Exposes the probe's operations, fields and tick sequence under the names scene files use, and
 * turns what happens into log lines. The private counters belong to the one instance and reach the
 * outside through observe, which adds them to the plain fields.
 */
#include "game/test_probes.h"

#include "platform/core/engine.h"
#include "platform/tween/tweens.h"

namespace game {

void TraceProbe::describe(engine::TypeBuilder<TraceProbe>& t) {
  t.op("Echo", &TraceProbe::Echo)
      .op("StartGroup", &TraceProbe::StartGroup)
      .op("Next", &TraceProbe::Next)
      .op("Store", &TraceProbe::Store)
      .sequence("Ticks", &TraceProbe::ticks);
}

void TraceProbe::fields(engine::FieldVisitor& v) {
  v("label", label);
  v("group", group);
  v("nextScene", nextScene);
  v("key", key);
  v("tick", tick);
}

void TraceProbe::observe(engine::FieldVisitor& v) {
  fields(v);
  v("echoes", echoes_);
  v("ticks", ticks_);
}

void TraceProbe::start() {
  log(label + " started");
  // With the default of 0 the loop never starts; it would otherwise wait zero seconds over and
  // over.
  if (tick > 0) startSequence("Ticks");
}

void TraceProbe::Echo(int n) {
  ++echoes_;
  log(label + " echo " + std::to_string(n));
}

void TraceProbe::StartGroup() {
  if (auto* tweens = engine().system<engine::Tweens>()) tweens->startGroup(group);
}

void TraceProbe::Next() { loadScene(nextScene); }

void TraceProbe::Store(int value) { prefs().set(key, value); }

// Endless by design. It waits first, so with label "probe" and tick 2 the line "probe tick 1"
// comes after two seconds, not at the start.
engine::Sequence TraceProbe::ticks() {
  for (;;) {
    co_await engine::wait(tick);
    log(label + " tick " + std::to_string(++ticks_));
  }
}

void registerTestProbes(engine::Engine& engine) { engine.registry().add<TraceProbe>("TraceProbe"); }

}  // namespace game
