/*
 * Compares whole percentages with the threshold rows, where a value equal to a threshold fails.
 */
#include "puzzle/stars.h"

namespace game::stars {

bool hudShows(int star, int percent) { return percent > kHudAbove[star - 1]; }

int awarded(int percent) {
  // Goes from the highest star down, so the first threshold passed decides: 60 fails 75, passes 50
  // and gives 2.
  for (int star = kMost; star > 0; --star)
    if (percent > kAwardAbove[star - 1]) return star;
  return 0;
}

std::optional<int> menuShown(int won, int rowSize) {
  switch (won) {
    case 3:
      return rowSize;
    case 2:
      return rowSize - 1;
    case 1:
      return 1;
    case 0:
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace game::stars
