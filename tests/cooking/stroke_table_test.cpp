// The cutting board's tables as a newcomer edits them: the rows must agree
// with each other and with the scene, or a stroke cuts one slice and hides
// another, or a vegetable never leaves the board.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cooking/stroke_table.h"
#include "tests/cooking/cooking_support.h"

namespace {

using game::StrokeRow;
using game::VegetableEnd;

TEST(StrokeTable, StrokesAreNumberedInOrderAndEachVegetableEndsOnce) {
  auto strokes = game::strokeTable();
  ASSERT_FALSE(strokes.empty());
  std::set<std::string> finished;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const StrokeRow& row = strokes[i];
    SCOPED_TRACE(row.slice);
    EXPECT_EQ(row.cut, static_cast<int>(i) + 1) << "the board reads the rows by the knife's stroke number";
    EXPECT_EQ(finished.count(row.vegetable), 0u) << "a vegetable's strokes run together";
    const bool last = i + 1 == strokes.size() || std::string(strokes[i + 1].vegetable) != row.vegetable;
    const VegetableEnd* end = game::endAfter(row);
    ASSERT_EQ(end != nullptr, last) << "only a vegetable's last stroke is followed by its end";
    if (!end) continue;
    EXPECT_STREQ(end->vegetable, row.vegetable);
    finished.insert(row.vegetable);
  }
  // Every end belongs to a vegetable that is cut, and only the last one clears the board.
  auto ends = game::vegetableEnds();
  ASSERT_EQ(ends.size(), finished.size());
  for (const VegetableEnd& end : ends) {
    EXPECT_EQ(finished.count(end.vegetable), 1u) << end.vegetable;
    EXPECT_EQ(end.lastOnBoard, &end == &ends.back()) << end.vegetable;
  }
  EXPECT_STREQ(ends.back().vegetable, strokes.back().vegetable);
}

TEST(StrokeTable, EveryRowNamesTheSceneObjectsItWorksOn) {
  auto e = cooking_test::openGame("cutting_br");
  ASSERT_TRUE(e);
  auto child = [&](const char* parent, int index) -> engine::Object* {
    engine::Object* p = e->find(parent);
    return p && index >= 0 ? p->child(static_cast<std::size_t>(index)) : nullptr;
  };
  for (const StrokeRow& row : game::strokeTable()) {
    SCOPED_TRACE("stroke " + std::to_string(row.cut));
    engine::Object* slice = e->find(row.slice);
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(child(row.vegetable, row.hide), slice) << "the slice cut is the slice hidden";
    EXPECT_NE(child(row.pieces, row.piece), nullptr);
    const VegetableEnd* end = nullptr;
    for (const VegetableEnd& v : game::vegetableEnds())
      if (std::string(v.vegetable) == row.vegetable) end = &v;
    ASSERT_NE(end, nullptr);
    ASSERT_NE(e->find(row.pieces), nullptr);
    EXPECT_EQ(e->find(row.pieces)->parent(), e->find(end->bowl)) << "the pieces leave with their bowl";
    if (row.arm != game::kNoSlice) {
      EXPECT_NE(child(row.vegetable, row.arm), nullptr);
    }
  }
  for (const VegetableEnd& end : game::vegetableEnds()) {
    EXPECT_NE(child(end.vegetable, 0), nullptr) << end.vegetable;
  }
  EXPECT_TRUE(cooking_test::warnings(*e, "").empty());
}

}  // namespace
