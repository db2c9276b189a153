// Short vibrations at the moments a player feels through the hand: a cut, a
// finished pour, a bite, a won level. The platform supplies the motor (in a
// phone's browser, navigator.vibrate); where it supplies none, as on the
// desktop, nothing shakes. The "Vibration" preference turns them off: absent
// or 1 is on, 0 is off.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/system.h"

namespace engine {

class Engine;

enum class Haptic { Cut, Pour, Bite, LevelWon };

struct HapticPulse {
  Haptic moment;
  std::string_view name;  // as traced
  int milliseconds;
};

const HapticPulse& pulseOf(Haptic moment);

class Haptics : public System {
 public:
  using Motor = std::function<void(const HapticPulse&)>;

  explicit Haptics(Engine& engine) : engine_(engine) {}

  void setMotor(Motor motor) { motor_ = std::move(motor); }
  bool enabled() const;  // the player's "Vibration" choice
  // Traced as "vibrate" (moment, ms) and sent to the motor, unless turned off.
  void play(Haptic moment);

 private:
  Engine& engine_;
  Motor motor_;
};

// The game's one call: nothing happens where no haptics are installed.
void vibrate(Engine& engine, Haptic moment);

}  // namespace engine
