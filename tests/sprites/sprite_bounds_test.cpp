/*
 * Checks the world-space box of a sprite against boxes worked out by hand, first straight from the
 * renderer and then through the driver's replies and clicks. Pictures measure 108 pixels to a
 * world unit, and the pivot is the point of the picture that sits on the object's origin. The box
 * then follows scale, rotation and position, including those of a parent. A renderer that is off
 * or has no picture gives no box, and a click on its object then goes to the origin.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/sprites/toolkit_sprite.h"
#include "tests/sprites/sprite_fixture.h"

using engine::Bounds2D;
using engine::Vec3;
using nlohmann::json;
using testing_support::SceneFolder;

namespace {

// The assertion leaves only this helper, not the calling test, but it keeps an empty box from
// being read.
void expectBox(std::optional<Bounds2D> box, float x0, float y0, float x1, float y1, const std::string& what) {
  ASSERT_TRUE(box.has_value()) << what;
  EXPECT_NEAR(box->min.x, x0, 1e-4) << what;
  EXPECT_NEAR(box->min.y, y0, 1e-4) << what;
  EXPECT_NEAR(box->max.x, x1, 1e-4) << what;
  EXPECT_NEAR(box->max.y, y1, 1e-4) << what;
}

}  // namespace

// The 216x108 sprite is 2 x 1 units; each row moves "x" and reads its box.
TEST(SpriteBounds, FollowTheWorldTransform) {
  SceneFolder folder;
  sprite_tests::writeArt(folder);
  auto e =
      sprite_tests::openWith(folder, json::array({{{"type", "SpriteRenderer"}, {"sprite", "art/wide.svg"}}}));
  engine::Object& x = *e->find("x");
  auto* r = x.get<engine::SpriteRenderer>();
  ASSERT_NE(r, nullptr);

  // The position, rotation, scale, pivot and flip go in; the four numbers at the end are the left,
  // bottom, right and top edges expected.
  struct Case {
    const char* what;
    Vec3 position, rotation, scale;
    engine::Vec2 pivot;
    bool flipX;
    float x0, y0, x1, y1;
  } cases[] = {
      {"origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, false, -1, -0.5f, 1, 0.5f},
      {"moved", {3, -2, 7}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, false, 2, -2.5f, 4, -1.5f},
      {"scaled", {1, 0, 0}, {0, 0, 0}, {2, 3, 1}, {0.5f, 0.5f}, false, -1, -1.5f, 3, 1.5f},
      {"mirrored by scale", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {0.5f, 0.5f}, false, -1, -0.5f, 1, 0.5f},
      {"quarter turn", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0.5f, 0.5f}, false, -0.5f, -1, 0.5f, 1},
      {"eighth turn",
       {0, 0, 0},
       {0, 0, 45},
       {1, 1, 1},
       {0.5f, 0.5f},
       false,
       -1.06066f,
       -1.06066f,
       1.06066f,
       1.06066f},
      {"pivot bottom-left", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0}, false, 0, 0, 2, 1},
      {"flipped about the pivot", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0}, true, -2, 0, 0, 1},
  };
  // One object serves all rows, so each row sets all five inputs or it would inherit the last
  // row's. No frame is stepped before reading, so the box has to follow a change at once. For
  // "scaled", 2 x 1 becomes 4 x 3 around x = 1, giving -1 to 3 and -1.5 to 1.5. For "eighth turn",
  // the half sizes 1 and 0.5 add up to 1.5 x 0.7071 = 1.06066 on both axes.
  for (const Case& c : cases) {
    x.setLocalPosition(c.position);
    x.setLocalEuler(c.rotation);
    x.setLocalScale(c.scale);
    r->pivot = c.pivot;
    r->flipX = c.flipX;
    expectBox(r->bounds(), c.x0, c.y0, c.x1, c.y1, c.what);
  }
}

TEST(SpriteBounds, ParentTransformAndNoBoundsWhenOff) {
  SceneFolder folder;
  sprite_tests::writeArt(folder);
  folder.addScene("S",
                  {{"objects",
                    {{{"name", "parent"},
                      {"position", {10, 0}},
                      {"scale", {2, 2, 1}},
                      {"children",
                       {{{"name", "child"},
                         {"position", {1, 1}},
                         {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/square.svg"}}}}}}}}}}});
  auto e = testing_support::makeEngine(folder);
  ASSERT_EQ(e->openScene("S"), "");
  engine::Object& parent = *e->find("parent");
  auto* r = e->find("child")->get<engine::SpriteRenderer>();
  // The parent doubles the child's offset (1, 1) and adds (10, 0), putting its centre at (12, 2).
  // The 1 x 1 picture doubles too, so it reaches 1 unit each way.
  expectBox(r->bounds(), 11, 1, 13, 3, "child of a scaled parent");

  r->setEnabled(false);
  EXPECT_FALSE(r->bounds().has_value());
  r->setEnabled(true);
  // The renderer itself is enabled again here, so the inactive parent alone takes the box away.
  parent.setActive(false);
  EXPECT_FALSE(r->bounds().has_value());
  parent.setActive(true);
  r->sprite = {};
  EXPECT_FALSE(r->bounds().has_value());
  r->sprite = {"sprites/cook.json#d"};  // a collection frame as a plain sprite: 1 x 2 units
  // Doubled by the parent, 1 x 2 becomes 2 x 4 around the same centre (12, 2).
  expectBox(r->bounds(), 11, 0, 13, 4, "collection frame");
}

TEST(SpriteBounds, DriverReportsAndClicksTheCentre) {
  SceneFolder folder;
  sprite_tests::writeArt(folder);
  // "r" and "t" have pivots away from the middle, so their centre and origin differ and a click on
  // the wrong one shows. "plain" has no picture, and "off" has one that is disabled.
  folder.addScene("S", {{"objects",
                         {{{"name", "r"},
                           {"position", {2, 1}},
                           {"components",
                            {{{"type", "SpriteRenderer"},
                              {"sprite", "art/wide.svg"},
                              {"order", 4},
                              {"color", "#ff000080"},
                              {"pivot", {0, 0}}}}}},
                          {{"name", "t"},
                           {"position", {-3, 0}},
                           {"components",
                            {{{"type", "ToolkitSprite"},
                              {"collection", "sprites/cook.json"},
                              {"frame", "d"},
                              {"pivot", {0.5, 0}}}}}},
                          {{"name", "plain"}, {"position", {1, -1}}},
                          {{"name", "off"},
                           {"position", {4, 4}},
                           {"components",
                            {{{"type", "SpriteRenderer"},
                              {"enabled", false},
                              {"sprite", "art/wide.svg"},
                              {"pivot", {0, 0}}}}}}}}});
  auto e = testing_support::makeEngine(folder);
  ASSERT_EQ(e->openScene("S"), "");
  engine::Driver driver(*e);
  engine::installPlatformCommands(driver);

  json r = driver.handle(R"({"cmd": "object", "name": "r"})")["components"][0];
  EXPECT_EQ(r["type"], "SpriteRenderer");
  EXPECT_EQ(r["sprite"], "art/wide.svg");
  EXPECT_EQ(r["order"], 4);
  EXPECT_EQ(r["enabled"], true);
  // The colour's last two hex digits, 80, are 128 of 255, and alpha comes fourth in the reply.
  EXPECT_NEAR(r["color"][3].get<float>(), 128 / 255.f, 1e-4);
  EXPECT_EQ(r["hasBounds"], true);
  // With the pivot at the bottom left, the 2 x 1 picture starts at the object's position (2, 1)
  // and ends at (4, 2).
  EXPECT_EQ(r["boundsMin"], json({2, 1}));
  EXPECT_EQ(r["boundsMax"], json({4, 2}));

  json t = driver.handle(R"({"cmd": "object", "name": "t"})")["components"][0];
  EXPECT_EQ(t["type"], "ToolkitSprite");
  EXPECT_EQ(t["collection"], "sprites/cook.json");
  // Frame "d" is given no id in the collection; it takes the one after "c", which has 5.
  EXPECT_EQ(t["frameId"], 6);
  EXPECT_EQ(t["frameName"], "d");
  // The picture is 1 x 2 and stands on the middle of its bottom edge at (-3, 0), so it reaches
  // half a unit right and 2 up.
  EXPECT_EQ(t["boundsMax"], json({-2.5, 2}));

  json off = driver.handle(R"({"cmd": "object", "name": "off"})")["components"][0];
  EXPECT_EQ(off["enabled"], false);
  EXPECT_EQ(off["hasBounds"], false);
  // Without a box the corners are left out of the reply, so a reader has to look at hasBounds
  // first.
  EXPECT_FALSE(off.contains("boundsMin"));

  // A click lands on the middle of the picture, or on the origin without one.
  struct Case {
    const char* name;
    // The world point the click should hit. "r" spans 2 to 4 and 1 to 2, so its middle is (3,
    // 1.5). "off" expects its origin (4, 4), where its picture's middle would be (5, 4.5).
    float x, y;
  } clicks[] = {{"r", 3, 1.5f}, {"t", -3, 1}, {"plain", 1, -1}, {"off", 4, 4}};
  for (const Case& c : clicks) {
    json reply = driver.handle(json{{"cmd", "click"}, {"name", c.name}}.dump());
    ASSERT_EQ(reply["ok"], true) << reply;
    // The pointer is kept in screen coordinates, so it is turned back into world ones to compare.
    Vec3 at = e->view().screenToWorld(e->input().pointerPosition());
    EXPECT_NEAR(at.x, c.x, 1e-3) << c.name;
    EXPECT_NEAR(at.y, c.y, 1e-3) << c.name;
  }
}
