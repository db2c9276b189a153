// Every star rule of the puzzle side by side: the HUD stars that go out along
// a stroke, the stars won on the winning drop, and a level button's star row.
#pragma once

#include <optional>

namespace game::stars {

constexpr int kMost = 3;

// Thresholds in whole percent of ink left (the pen's percentage): star n
// stays on the HUD while the percentage is above kHudAbove[n - 1], and is won
// when it is above kAwardAbove[n - 1] on the winning drop.
//
// The rows are one apart on purpose: at exactly 75, 50 and 25 % the HUD still
// shows a star that the win does not award. Keep the gap when changing either
// row; the stars recorded with each level's solution rest on the award row.
constexpr int kHudAbove[kMost] = {24, 49, 74};
constexpr int kAwardAbove[kMost] = {25, 50, 75};

// Whether HUD star `star` (1 to kMost) is still shown at `percent`.
bool hudShows(int star, int percent);

// The stars won with `percent` of the ink left, 0 to kMost.
int awarded(int percent);

// How many images of a level button's star row, from the first, show `won`
// stored stars: the whole row for three, all but the last for two, the first
// for one, none for none. Any other count leaves the row as it is.
std::optional<int> menuShown(int won, int rowSize);

}  // namespace game::stars
