// The cutting board's data: one row for each knife stroke, and how each
// vegetable leaves the board after its last one. A stroke or a vegetable is
// changed here and nowhere else; knife_stroke.cpp and cutting_br.cpp only
// loop over these rows.
#pragma once

#include <span>

namespace game {

inline constexpr int kNoSlice = -1;
inline constexpr float kChopY = -1.892f;

// Stroke `cut`: the knife cuts `slice` (its box collider is the target),
// logs `message` and chops down to local (localX, kChopY, 0). Then the board
// hides child `hide` of `vegetable`, drops piece `piece` of `pieces` from it,
// arms child `arm` and changes the knife's sorting order by `order`.
struct StrokeRow {
  int cut;
  const char* slice;
  float localX;
  const char* message;
  const char* vegetable;
  const char* pieces;
  int hide, piece, arm, order;
};

// What follows a vegetable's last stroke, from the moment the knife is
// draggable again: its slice 0 hidden (unless it leaves with the vegetable),
// a pause, piece `corePiece` dropped from slice 0, the vegetable off the
// board, a pause, its bowl away (or, for the last vegetable, the board
// cleared and the bowls lined up), a pause and the next tween group.
struct VegetableEnd {
  const char* vegetable;
  const char* bowl;
  bool hidesCore;
  int corePiece;
  float pauseBeforeDrop, pauseBeforeBowl, pauseBeforeGroup;
  float bowlAwayX;  // world x; unused by the last vegetable, whose bowl stays
  bool lastOnBoard;
  float lineUpX, lineUpSeconds;  // where its bowl stands once the board is cleared
  bool onlyWithPotato;           // cut only in a variant with potato
  const char* nextGroup;
};

// In the order the knife tests them and the board reads them; each
// vegetable's rows run together, from its highest-numbered slice down.
std::span<const StrokeRow> strokeTable();
std::span<const VegetableEnd> vegetableEnds();

// The end of the row's vegetable when the row is its last stroke, else null.
const VegetableEnd* endAfter(const StrokeRow& row);

}  // namespace game
