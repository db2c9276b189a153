// Runs a scroll view once across its list, linearly, from one normalized
// position to another: the opening flourish of the screens with a list of
// choices. After a 0.5 s pause it logs "L", then sets both normalized
// positions every frame (overriding a hand drag) until it ends exactly on
// endPosition after duration seconds.
//
//   startSequence(AutoScroll(*this, panel, 1, 0, 2), "AutoScroll");
#pragma once

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/sequence.h"

namespace engine {
class ScrollView;
}

namespace game {

// The sequence belongs to owner; it ends early if srollRect goes away.
engine::Sequence AutoScroll(engine::Behaviour& owner, engine::ScrollView& srollRect, float startPosition,
                            float endPosition, float duration);

// The scroll view of "Panel", the list both choice screens run it on; null
// when there is none ("Panel" missing is told by lookUp, a "Panel" without a
// scroll view by a warning that starts with the owner's type name).
engine::ScrollView* panelList(const engine::Behaviour& owner, std::string_view ownerType);

}  // namespace game
