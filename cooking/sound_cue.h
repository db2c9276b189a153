// Plays the audio source of its object when its operation Play is invoked:
// lets a tween group's completion action sound a flourish.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace game {

class SoundCue : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<SoundCue>& t) { t.op("Play", &SoundCue::Play); }
  void Play();
};

}  // namespace game
