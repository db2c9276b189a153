// One run of a scroll view: after 0.5 s (and the log line "L"), both of its
// normalized positions go linearly from startPosition to endPosition over
// duration seconds, ending exactly there. The selection screen and the
// serving station both open their choice lists with it.
#pragma once

#include "platform/core/sequence.h"

namespace engine {
class ScrollView;
}

namespace game {

// A timed sequence for the caller to start as its own; it ends early when
// the scroll view goes away.
engine::Sequence AutoScroll(engine::ScrollView& srollRect, float startPosition, float endPosition,
                            float duration);

}  // namespace game
