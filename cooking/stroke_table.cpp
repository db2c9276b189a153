#include "cooking/stroke_table.h"

#include <string_view>

namespace game {

namespace {

// The onion and the tomato have four pieces for six strokes: pieces 2 and 1
// come twice, and one already in the bowl stays. The last stroke of the
// onion, the kira and the tomato arms nothing: its slice 1 has just been
// hidden, and slice 0 goes with the vegetable.
// clang-format off
constexpr StrokeRow kStrokes[] = {
  // cut  slice      localX  message      vegetable pieces       hide piece arm       order
  {1,  "potato5",  0.132f, "in pan",    "potato", "potato_bl", 4,   4,    3,        +1},
  {2,  "potato4",  0.13f,  "in pan",    "potato", "potato_bl", 3,   3,    2,        +1},
  {3,  "potato3", -0.15f,  "in pan",    "potato", "potato_bl", 2,   2,    1,        +1},
  {4,  "potato2", -0.2f,   "in pan",    "potato", "potato_bl", 1,   1,    0,        +1},
  {5,  "on7",      0.132f, "in pan",    "onion",  "onion_bl",  6,   0,    5,        -1},
  {6,  "on6",     -0.18f,  "in pan",    "onion",  "onion_bl",  5,   1,    4,        -1},
  {7,  "on5",     -0.17f,  "in pan",    "onion",  "onion_bl",  4,   2,    3,        -1},
  {8,  "on4",     -0.25f,  "in pan",    "onion",  "onion_bl",  3,   3,    2,        -1},
  {9,  "on3",     -0.35f,  "in pan",    "onion",  "onion_bl",  2,   2,    1,        -1},
  {10, "on2",     -0.4f,   "in pan",    "onion",  "onion_bl",  1,   1,    kNoSlice,  0},
  {11, "kr7",      0.34f,  "in pan",    "kira",   "kira_bl",   6,   0,    5,        -1},
  {12, "kr6",      0.16f,  "in pan",    "kira",   "kira_bl",   5,   1,    4,        -1},
  {13, "kr5",      0.12f,  "in pan",    "kira",   "kira_bl",   4,   2,    3,        -1},
  {14, "kr4",      0.069f, "in pan",    "kira",   "kira_bl",   3,   3,    2,        -1},
  {15, "kr3",     -0.15f,  "in pan",    "kira",   "kira_bl",   2,   4,    1,        -1},
  {16, "kr2",     -0.25f,  "in pan",    "kira",   "kira_bl",   1,   5,    kNoSlice,  0},
  {17, "tm7",      0.13f,  "in tomato", "tomato", "tomato_bl", 6,   0,    5,        -1},
  {18, "tm6",      0.1f,   "in pan",    "tomato", "tomato_bl", 5,   1,    4,        -1},
  {19, "tm5",     -0.12f,  "in pan",    "tomato", "tomato_bl", 4,   2,    3,        -1},
  {20, "tm4",     -0.13f,  "in pan",    "tomato", "tomato_bl", 3,   3,    2,        -1},
  {21, "tm3",     -0.16f,  "in pan",    "tomato", "tomato_bl", 2,   2,    1,        -1},
  {22, "tm2",     -0.25f,  "in pan",    "tomato", "tomato_bl", 1,   1,    kNoSlice,  0},
};

// The potato's bowl only steps aside (x 10), the others leave the screen (13);
// the tomato's stays for the line-up, where the potato's stands last.
constexpr VegetableEnd kEnds[] = {
  // vegetable bowl           hides  core  pauses: drop bowl group  away  last   line-up     potato  group
  {"potato",  "bowl_potato", false, 0,    0.5f, 0,    0.5f,       10,   false,  2.11f, 1,    true,   "3"},
  {"onion",   "bowl_onion",  true,  0,    0,    0,    0.5f,       13,   false, -1.63f, 1.2f, false,  "4"},
  {"kira",    "bowl_kira",   true,  6,    0.5f, 0.5f, 0.5f,       13,   false,  0.15f, 1,    false,  "5"},
  {"tomato",  "bowl_tomato", true,  0,    0.5f, 0.5f, 4,          0,    true,  -3.37f, 1,    false,  "30"},
};
// clang-format on

}  // namespace

std::span<const StrokeRow> strokeTable() { return kStrokes; }
std::span<const VegetableEnd> vegetableEnds() { return kEnds; }

const VegetableEnd* endAfter(const StrokeRow& row) {
  const StrokeRow* last = nullptr;
  for (const StrokeRow& r : kStrokes)
    if (std::string_view(r.vegetable) == row.vegetable) last = &r;
  if (!last || last->cut != row.cut) return nullptr;
  for (const VegetableEnd& end : kEnds)
    if (std::string_view(end.vegetable) == row.vegetable) return &end;
  return nullptr;
}

}  // namespace game
