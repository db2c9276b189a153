/*
 * Connects the boiling station's operations to shared station and navigation helpers. Only next
 * takes time: its sequence waits 1.8 s before it asks for the station after "Boiling".
 */
#include "cooking/boiling_br.h"

#include "cooking/pan_station.h"
#include "navigation/back_key.h"
#include "navigation/game_manager1.h"
#include "navigation/scene_change.h"
#include "platform/core/engine.h"

namespace game {

namespace {
constexpr double kHandOverWait = 1.8;
}

void boiling_br::describe(engine::TypeBuilder<boiling_br>& t) {
  t.op("btn", &boiling_br::btn)
      .op("next", &boiling_br::next)
      .sequence("next", &boiling_br::nextSequence)
      .op("home", &boiling_br::home);
}

void boiling_br::update() { applyBackKey(engine()); }

void boiling_br::btn() { lightStove(*this); }

// The string must match the name describe gives to nextSequence.
void boiling_br::next() { startSequence("next"); }

engine::Sequence boiling_br::nextSequence() {
  co_await engine::wait(kHandOverWait);
  goViaLoading(engine(), nextStation("Boiling"));
}

void boiling_br::home() { leaveForHome(engine()); }

}  // namespace game
