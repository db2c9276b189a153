/*
 * Forwards the Play operation to playSound with the component's own object.
 */
#include "cooking/sound_cue.h"

#include "navigation/lookup.h"

namespace game {

void SoundCue::Play() { playSound(*this, object()); }

}  // namespace game
