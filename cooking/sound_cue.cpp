/*
 * Plays the audio source on its own object, or warns when there is none.
 */
#include "cooking/sound_cue.h"

#include "platform/core/engine.h"
#include "platform/media/audio_source.h"

namespace game {

void SoundCue::Play() {
  if (auto* source = object().get<engine::AudioSource>())
    source->play();
  else
    warn("SoundCue of \"" + object().name() + "\": no AudioSource to play");
}

}  // namespace game
