// Where UI elements sit on screen and in the world, and scene-file checks.
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::UiRect;

// Compares in pixels to a thousandth. EXPECT_NEAR does not stop the test, so one wrong side still
// leaves the other three reported, each labelled with the name passed in what.
void expectRect(const Rect& r, const Rect& want, const std::string& what) {
  EXPECT_NEAR(r.x, want.x, 1e-3) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3) << what;
  EXPECT_NEAR(r.w, want.w, 1e-3) << what;
  EXPECT_NEAR(r.h, want.h, 1e-3) << what;
}

TEST_F(UiTest, ElementsLayOutInCanvasPixelsFromTheirParentsPivot) {
  open();
  // Content and Item are placed by the scroll view (position 0: content's
  // top-left at the viewport's); Fill by the slider (value 5 of 0..10).
  struct Case {
    const char* name;
    // Pixels as x, y, width, height, with y growing downwards. Item shows the chain: Content's
    // centre is at (1160, 1040), Item's is (-300, -250) from it at (860, 790), and half of 200 x
    // 100 back from there gives (760, 740).
    Rect want;
  } cases[] = {{"Play", {860, 490, 200, 100}},  {"Locked", {1260, 490, 200, 100}},
               {"Panel", {760, 740, 400, 200}}, {"Content", {760, 740, 800, 600}},
               {"Item", {760, 740, 200, 100}},  {"Volume", {100, 100, 400, 40}},
               {"Fill", {100, 100, 200, 40}}};
  for (const Case& c : cases) expectRect(get<UiRect>(c.name).screenRect(), c.want, c.name);

  // The drawing list is in tree order, with scroll view contents clipped to the viewport.
  std::vector<std::string> order;
  // The checks inside this loop run only for names that turn up, so a missing Item or Play would
  // pass here unnoticed; the comparison of the whole order below catches that.
  for (const engine::UiElement& e : engine::uiElements(*engine)) {
    order.push_back(e.object->name());
    // The clip is Panel's viewport, not Item's own 200 x 100 or Content's 800 x 600. Play is under
    // no scroll view, so its clip is the full reference screen.
    if (e.object->name() == "Item") expectRect(e.clip, {760, 740, 400, 200}, "Item clip");
    if (e.object->name() == "Play") expectRect(e.clip, {0, 0, 1920, 1080}, "Play clip");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Play", "Label", "Locked", "Panel", "Content", "Item", "Volume",
                                             "Fill"}));
}

TEST_F(UiTest, ScaleAndPivotShapeTheRect) {
  open({{"objects",
         {{{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Group"},
              {"position", {100, 0}},
              {"scale", {2, 2, 1}},
              {"children",
               {{{"name", "Corner"},
                 {"position", {10, 20}},
                 {"components", {{{"type", "UiRect"}, {"size", {50, 30}}, {"pivot", {0, 0}}}}}}}}}}}}}}});
  // Group's pivot is at (1060, 540); Corner's top-left sits 2 x (10, 20) from it, twice its size.
  expectRect(get<UiRect>("Corner").screenRect(), {1080, 580, 100, 60}, "Corner");
}

TEST_F(UiTest, AnElementsWorldPositionIsTheWorldPointUnderItsPivot) {
  json scene = uiScene();
  // Off the origin on both axes, so a world position that left out the camera's place could not
  // match by chance.
  scene["camera"] = {{"position", {5, 2, -10}}};
  open(scene);
  engine::View view = engine->view();
  // Play and Locked stay where the scene puts them, while Item and Fill are moved by their scroll
  // view and slider, so both kinds of placement are compared with the view's own conversion.
  for (const char* name : {"Play", "Locked", "Item", "Fill"}) {
    engine::Vec3 world = object(name).position();
    engine::Vec2 pivot = get<UiRect>(name).pivotOnScreen();
    engine::Vec3 want = view.screenToWorld(pivot);
    EXPECT_NEAR(world.x, want.x, 1e-4) << name;
    EXPECT_NEAR(world.y, want.y, 1e-4) << name;
  }
  // 108 pixels to a world unit on the reference screen; y points up in the world.
  EXPECT_NEAR(object("Play").position().x, 5, 1e-4);
  // Locked's pivot is at x 1360, 400 pixels right of the centre at 960, which is about 3.70 units
  // right of the camera.
  EXPECT_NEAR(object("Locked").position().x, 5 + 400 / 108.f, 1e-4);
  // Volume's pivot is at y 120, 420 pixels above the centre at 540. Up on the screen is a smaller
  // y but a larger world y, hence the plus.
  EXPECT_NEAR(object("Volume").position().y, 2 + 420 / 108.f, 1e-4);
}

TEST_F(UiTest, SceneFilesWithBadWidgetsFailToLoadWithTheField) {
  struct Case {
    // The cases after Button carry a valid rect, so a missing UiRect on Widget cannot be the error
    // they meet.
    json components;
    std::string error;
  } cases[] = {
      {{{{"type", "Button"}}}, "field \"Button.UiRect\": a Button needs a UiRect on its object"},
      {{rect(10, 10), {{"type", "Slider"}, {"minValue", 2}, {"maxValue", 1}}}, "field \"Slider.maxValue\""},
      {{rect(10, 10), {{"type", "Text"}, {"alignment", "middle"}}},
       "field \"Text.alignment\": expected one of"},
      {{rect(10, 10), {{"type", "Text"}, {"fontSize", 0}}}, "field \"Text.fontSize\""},
      {{rect(10, 10), {{"type", "ScrollView"}, {"content", "Canvas"}}}, "object \"Canvas\" has no UiRect"},
      {{rect(10, 10), {{"type", "Image"}, {"sprite", "missing.svg"}}}, "no sprite file \"missing.svg\""},
  };
  for (const Case& c : cases) {
    // A new folder and engine for each case, without the fixture's open(), which asserts that the
    // scene loads.
    testing_support::SceneFolder f;
    f.addScene("Bad", {{"objects",
                        {{{"name", "Canvas"},
                          {"components", {{{"type", "Canvas"}}}},
                          {"children", {{{"name", "Widget"}, {"components", c.components}}}}}}}});
    auto e = testing_support::makeEngine(f);
    std::string err = e->openScene("Bad");
    // The message has to name the object at fault as well as the problem; both are matched as
    // fragments, so the wording around them is free to change.
    EXPECT_NE(err.find("object \"Widget\""), std::string::npos) << err;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace ui_test
