/*
 * Plays a short vibration for a game moment, if the player's preference allows it. vibrate finds
 * the installed Haptics system, whose play looks up the pulse, records it and passes it to the
 * motor.
 */
#include "platform/haptics/haptics.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"

namespace engine {

namespace {

// Long enough to feel, short enough not to buzz over the next touch.
constexpr HapticPulse kPulses[] = {
    {Haptic::Cut, "cut", 20},
    {Haptic::Pour, "pour", 40},
    {Haptic::Bite, "bite", 15},
    {Haptic::LevelWon, "level-won", 80},
};

constexpr const char* kPreference = "Vibration";

}  // namespace

const HapticPulse& pulseOf(Haptic moment) {
  for (const HapticPulse& pulse : kPulses)
    if (pulse.moment == moment) return pulse;
  // A moment with no entry in the table gets the first pulse.
  return kPulses[0];
}

bool Haptics::enabled() const {
  // A preference that was never set means on, so presence is asked before the value.
  return !engine_.prefs().has(kPreference) || engine_.prefs().get(kPreference) != 0;
}

void Haptics::play(Haptic moment) {
  if (!enabled()) return;
  const HapticPulse& pulse = pulseOf(moment);
  engine_.log().record("vibrate", {{"moment", std::string(pulse.name)}, {"ms", pulse.milliseconds}});
  // The pulse is already in the trace by now, so runs without a motor record it too.
  if (motor_) motor_(pulse);
}

void vibrate(Engine& engine, Haptic moment) {
  if (auto* haptics = engine.system<Haptics>()) haptics->play(moment);
}

}  // namespace engine
