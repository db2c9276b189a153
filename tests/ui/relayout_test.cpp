// A canvas is laid out again only when something it reads has changed, so
// every such change must show in the next frame: the fields of sliders,
// rects and scroll views set straight from code, the camera, parts moved by
// hand, a widget's own transform, and a widget shown again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/game_engine.h"

namespace {

// Gives each caller its own engine, so one change can't hide or cause another's effect.
std::unique_ptr<engine::Engine> showcase() {
  auto e = testing_support::openGame("Showcase");
  for (int i = 0; i < 3; ++i) e->step();  // laid out and settled
  return e;
}

// The object must exist and have a UiRect, as neither pointer is checked.
engine::Rect rectOf(engine::Engine& e, const char* name) {
  return e.find(name)->get<engine::UiRect>()->screenRect();
}

// The list's content sits where the scroll view's position says.
void contentAtItsPosition(engine::Engine& e) {
  engine::Rect list = rectOf(e, "List"), content = rectOf(e, "ListContent");
  float pos = e.find("List")->get<engine::ScrollView>()->verticalNormalizedPosition();
  // At 0 the top edges meet and at 1 the bottom edges do. Content 600 high in a list 200 high, at
  // 0.25, starts 0.25 * 400 = 100 pixels above the list.
  EXPECT_NEAR(content.y, list.y - pos * (content.h - list.h), 0.01f);
}

TEST(Relayout, ChangesMadeStraightFromCodeShowInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(engine::Engine&)> change;
    std::function<void(engine::Engine&)> check;
  };
  // The expected widths fit a value of 0.6 on a range of 0 to 1, which fills 0.6 of the slider.
  // Raising the minimum to 0.5 leaves (0.6 - 0.5) / 0.5 = 0.2 of it, or 80 of 400 pixels.
  const Case cases[] = {
      {"a slider's range",
       [](engine::Engine& e) { e.find("Volume")->get<engine::Slider>()->minValue = 0.5f; },
       [](engine::Engine& e) { EXPECT_NEAR(rectOf(e, "VolumeFill").w, 400 * 0.2f, 0.01f); }},
      {"the size of a slider's rect",
       [](engine::Engine& e) { e.find("Volume")->get<engine::UiRect>()->size.x = 800; },
       [](engine::Engine& e) { EXPECT_NEAR(rectOf(e, "VolumeFill").w, 800 * 0.6f, 0.01f); }},
      {"a slider's fill moved by hand",
       [](engine::Engine& e) {
         e.find("VolumeFill")->setLocalPosition({50, 30, 0});
       },
       [](engine::Engine& e) { EXPECT_NEAR(rectOf(e, "VolumeFill").x, rectOf(e, "Volume").x, 0.01f); }},
      {"a scroll view's content grown",
       [](engine::Engine& e) {
         e.find("ListContent")->get<engine::UiRect>()->size.y = 1200;
         // At position 0 the tops must meet whatever the content's height, so the check needs no
         // hidden height.
         e.find("List")->get<engine::ScrollView>()->setVerticalNormalizedPosition(0);
       },
       [](engine::Engine& e) { EXPECT_NEAR(rectOf(e, "ListContent").y, rectOf(e, "List").y, 0.01f); }},
      {"the scroll view's content moved by hand",
       [](engine::Engine& e) {
         // The check takes the position the view reports after the step, so it asks that content
         // and position agree.
         e.find("ListContent")->setLocalPosition({0, 500, 0});
       },
       contentAtItsPosition},
      {"the scroll view scaled",
       [](engine::Engine& e) {
         e.find("List")->setLocalScale({1, 0.5f, 1});
       },
       contentAtItsPosition},
      {"a slider changed while hidden, then shown",
       [](engine::Engine& e) {
         e.find("Volume")->setActive(false);
         e.step();
         e.find("Volume")->get<engine::Slider>()->minValue = 0.5f;
         // A frame passes with the change made and the slider still hidden. If that frame used the
         // change up, the fill would keep its old 240 pixels once shown.
         e.step();
         e.find("Volume")->setActive(true);
       },
       [](engine::Engine& e) { EXPECT_NEAR(rectOf(e, "VolumeFill").w, 400 * 0.2f, 0.01f); }},
      {"the camera's zoom", [](engine::Engine& e) { e.findComponent<engine::Camera>()->halfHeight = 2.5f; },
       [](engine::Engine& e) {
         // The unit is read after the step, from the view itself. The canvas's y scale is negative
         // because its y runs down the screen.
         float unit = 1 / e.view().pixelsPerUnit();
         EXPECT_NEAR(e.find("UI")->localScale().x, unit, 1e-6f);
         EXPECT_NEAR(e.find("UI")->localScale().y, -unit, 1e-6f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = showcase();
    c.change(*e);
    // Exactly one frame, since a change that showed only later would be a missed layout.
    e->step();
    c.check(*e);
  }
}

}  // namespace
