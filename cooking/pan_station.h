// What the two stove stations share around their pours and stirs: the
// stove knob that starts the recipe.
#pragma once

namespace engine {
class Behaviour;
}

namespace game {

// The knob "b2" works once: the hand "finger" goes, the knob turns, the
// flame "fir" burns, the pan slides onto the burner and group "1" begins.
void lightStove(engine::Behaviour& station);

}  // namespace game
