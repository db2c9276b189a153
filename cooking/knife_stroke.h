// The knife's stroke on the cutting board. Every drag frame of the knife
// tests it against the slices of the stroke table (stroke_table.h); a slice
// it lies inside (and whose collider is on, so the board has armed it) is
// cut: the stroke number goes into GameManager1::cut, the knife loses its
// Drag and chops down, and when the chop has ended the board's Cutting_br
// takes over.
#pragma once

#include "cooking/stroke_table.h"

namespace engine {
class Engine;
}

namespace game {

class Drag;

// A drag frame of the knife (its Drag has just moved it).
void knifeStroke(Drag& knife);
// The chop has ended: the "03" burst, the "mc" sound, and the board's
// kf_potato (a warning when the scene has no Cutting_br).
void finishKnifeStroke(engine::Engine& engine);

}  // namespace game
