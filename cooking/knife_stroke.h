// The knife's stroke on the cutting board. Every drag frame of the knife
// tests it against the slices of the stroke table; a slice it lies inside
// (and whose collider is on, so the board has armed it) is cut: the stroke
// number goes into GameManager1::cut, the knife loses its Drag and chops down,
// and when the chop has ended the board's Cutting_br takes over.
#pragma once

#include <span>

namespace engine {
class Engine;
}

namespace game {

class Drag;

struct StrokeRow {
  int cut;              // the stroke number
  const char* slice;    // the slice object whose box collider is the target
  float localX;         // the knife's chop point: local (localX, kChopY, 0)
  const char* message;  // the log line of the stroke
};

inline constexpr float kChopY = -1.892f;

// In the order the rows are tested.
std::span<const StrokeRow> strokeTable();

// A drag frame of the knife (its Drag has just moved it).
void knifeStroke(Drag& knife);
// The chop has ended: the "03" burst, the "mc" sound, and the board's
// kf_potato (a warning when the scene has no Cutting_br).
void finishKnifeStroke(engine::Engine& engine);

}  // namespace game
