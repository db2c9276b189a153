// Scroll views and sliders, set from code and moved by hand.
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::ScrollView;
using engine::Slider;
using engine::UiRect;

TEST_F(UiTest, ScrollViewSetToAHalfStaysThereAndPlacesItsContent) {
  open();
  auto& panel = get<ScrollView>("Panel");
  panel.setHorizontalNormalizedPosition(0.5f);
  panel.setVerticalNormalizedPosition(0.5f);
  testing_support::runFor(*engine, 0.5);
  EXPECT_FLOAT_EQ(panel.horizontalNormalizedPosition(), 0.5f);
  EXPECT_FLOAT_EQ(panel.verticalNormalizedPosition(), 0.5f);
  // 400 pixels of the content stick out on each axis: half of them to the left and above.
  engine::Rect r = get<UiRect>("Content").screenRect();
  EXPECT_NEAR(r.x, 760 - 200, 1e-3);
  EXPECT_NEAR(r.y, 740 - 200, 1e-3);

  panel.setNormalizedPosition({1.5f, -2});
  EXPECT_FLOAT_EQ(panel.horizontalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(panel.verticalNormalizedPosition(), 0);
}

TEST_F(UiTest, DraggingTheContentMovesThePositionAndStopsAtTheEnds) {
  open();
  auto& panel = get<ScrollView>("Panel");
  auto position = [&] {
    return std::pair{panel.horizontalNormalizedPosition(), panel.verticalNormalizedPosition()};
  };
  down({1100, 900});  // the viewport's background, clear of Item
  move({1000, 900});
  EXPECT_FLOAT_EQ(position().first, 0.25f);  // 100 of the 400 hidden pixels
  EXPECT_FLOAT_EQ(position().second, 0);
  move({1000, 800});
  EXPECT_EQ(position(), (std::pair{0.25f, 0.25f}));
  move({-3000, -3000});
  EXPECT_EQ(position(), (std::pair{1.f, 1.f}));
  // At the far end the content's right and bottom edges meet the viewport's.
  engine::Rect r = get<UiRect>("Content").screenRect();
  EXPECT_NEAR(r.x + r.w, 760 + 400, 1e-3);
  EXPECT_NEAR(r.y + r.h, 740 + 200, 1e-3);
  move({3000, 3000});
  EXPECT_EQ(position(), (std::pair{0.f, 0.f}));
  up({3000, 3000});
  EXPECT_TRUE(probe().hits.empty());
  EXPECT_FALSE(events().pressing());
}

TEST_F(UiTest, APressOnAButtonInAScrollViewClicksUnlessItDrags) {
  open();
  auto& panel = get<ScrollView>("Panel");
  // A small wobble stays a click.
  down({860, 790});
  move({855, 793});
  up({855, 793});
  EXPECT_EQ(probe().hits, std::vector<int>{3});
  EXPECT_EQ(panel.horizontalNormalizedPosition(), 0);

  // Past the drag threshold the press scrolls instead, and never clicks.
  down({860, 790});
  EXPECT_EQ(selectedName(), "Item");
  move({800, 790});
  EXPECT_FLOAT_EQ(panel.horizontalNormalizedPosition(), 60 / 400.f);
  EXPECT_FALSE(get<engine::Button>("Item").pressed());
  move({860, 790});
  up({860, 790});
  EXPECT_EQ(probe().hits, std::vector<int>{3});
}

TEST_F(UiTest, AButtonScrolledOutOfItsViewportTakesNoPress) {
  open();
  get<ScrollView>("Panel").setHorizontalNormalizedPosition(1);
  engine::Rect item = get<UiRect>("Item").screenRect();  // now left of the viewport
  ASSERT_LT(item.x + item.w, 760);
  tap(item.centre());
  EXPECT_TRUE(probe().hits.empty());
  EXPECT_EQ(probe().claims, (std::vector<bool>{false, false}));
}

TEST_F(UiTest, SliderKeepsItsValueInRange) {
  open();
  auto& slider = get<Slider>("Volume");
  struct Case {
    bool whole;
    float set, want;
  } cases[] = {{false, 12, 10}, {false, -3, 0}, {false, 2.5f, 2.5f},      {true, 2.4f, 2},
               {true, 2.6f, 3}, {true, 99, 10}, {false, std::nanf(""), 0}};
  for (const Case& c : cases) {
    slider.wholeNumbers = c.whole;
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.want) << c.set;
  }
  // The fill follows the value.
  slider.wholeNumbers = false;
  slider.setValue(10);
  EXPECT_NEAR(get<UiRect>("Fill").screenRect().w, 400, 1e-3);
  slider.setValue(0);
  EXPECT_NEAR(get<UiRect>("Fill").screenRect().w, 0, 1e-3);
}

TEST_F(UiTest, PressingASliderSelectsItAndDraggingSetsTheValue) {
  open();
  auto& slider = get<Slider>("Volume");
  down({200, 120});  // a quarter along its 400 pixels
  EXPECT_EQ(selectedName(), "Volume");
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  move({5000, 120});
  EXPECT_FLOAT_EQ(slider.value(), 10);
  up({5000, 120});
  EXPECT_FLOAT_EQ(slider.value(), 10);

  slider.interactable = false;
  tap({200, 120});
  EXPECT_FLOAT_EQ(slider.value(), 10);
  EXPECT_FALSE(events().hasSelection());
}

}  // namespace
}  // namespace ui_test
