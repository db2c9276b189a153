// Runs a scroll view once across its list, linearly, from one normalized
// position to another: the opening flourish of the screens with a list of
// choices. After a 0.5 s pause it logs "L", then sets both normalized
// positions every frame (overriding a hand drag) until it ends exactly on
// endPosition after duration seconds.
//
//   startSequence(AutoScroll(*this, panel, 1, 0, 2), "AutoScroll");
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/sequence.h"

namespace engine {
class ScrollView;
}

namespace game {

// The sequence belongs to owner; it ends early if srollRect goes away.
engine::Sequence AutoScroll(engine::Behaviour& owner, engine::ScrollView& srollRect, float startPosition,
                            float endPosition, float duration);

}  // namespace game
