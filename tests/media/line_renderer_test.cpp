/*
 * Checks where a LineRenderer's points end up and what colour the line has, both after loading
 * from JSON and after changes made in code. Points are stored as given and turned into world
 * positions through the object's pose, unless the line uses world space. Colours come from the
 * line's own start and end, tinted by a LineMaterial that several lines may share. The tests set
 * up objects with the two JSON builders, open them through the fixture and read the component
 * directly, through the driver, or by the error of a scene that fails to open.
 */
#include "platform/media/line_renderer.h"

#include <gtest/gtest.h>

#include "platform/driver/driver.h"
#include "platform/platform.h"
#include "tests/support/scene_folder.h"

using engine::Color;
using engine::LineMaterial;
using engine::LineRenderer;
using engine::Vec3;
using nlohmann::json;
using testing_support::eventsOf;
using testing_support::makeEngine;
using testing_support::SceneFolder;

namespace {

class LineTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Engine> open(std::vector<json> objects) {
    return testing_support::openObjects(folder, "Lines", objects);
  }
  SceneFolder folder;
};

// The pose holds keys of the object itself, such as position, rotation and scale, so the object
// starts as a copy of it; the fields go into the component instead.
json lineObject(const std::string& name, json fields, json pose = json::object()) {
  fields["type"] = "LineRenderer";
  json o = pose;
  o["name"] = name;
  o["components"] = json::array({fields});
  return o;
}

json materialObject(const std::string& name, const std::string& color) {
  return {{"name", name}, {"components", json::array({{{"type", "LineMaterial"}, {"color", color}}})}};
}

}  // namespace

TEST_F(LineTest, LocalPointsFollowTheObjectAndWorldPointsStayPut) {
  json pose = {{"position", {2, 1}}, {"rotation", {0, 0, 90}}, {"scale", {2, 2, 1}}};
  // A point may leave out z, which then counts as 0, so both forms are used here.
  json points = {{1, 0}, {0, 1, 0}};
  auto e = open({lineObject("local", {{"positions", points}}, pose),
                 lineObject("world", {{"positions", points}, {"useWorldSpace", true}}, pose)});
  auto* local = e->find("local")->get<LineRenderer>();
  auto* world = e->find("world")->get<LineRenderer>();
  ASSERT_EQ(local->positionCount(), 2);
  // Turned a quarter to the left and doubled: (1, 0) -> (0, 2), (0, 1) -> (-2, 0), then moved by (2, 1).
  EXPECT_EQ(local->worldPositions(), (std::vector<Vec3>{{2, 3, 0}, {0, 1, 0}}));
  EXPECT_EQ(world->worldPositions(), (std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}}));

  e->find("local")->setLocalPosition({0, 0, 0});  // a body moving the line takes the picture along
  // Rotation and scale still apply after the move: (1, 0) turns and doubles to (0, 2), now with no
  // offset added.
  EXPECT_EQ(local->worldPosition(0), (Vec3{0, 2, 0}));
  // The stored point stays in the object's own space and is not rewritten by the move.
  EXPECT_EQ(local->position(0), (Vec3{1, 0, 0}));
}

TEST_F(LineTest, DrawingPointByPoint) {
  auto e = open({lineObject("Line", json::object())});
  auto& line = *e->find("Line")->get<LineRenderer>();
  EXPECT_EQ(line.positionCount(), 0);
  for (int i = 1; i <= 3; ++i) {
    // The count has to grow first, because setting a point outside it is refused, as the end of
    // this test shows.
    line.setPositionCount(i);
    line.setPosition(i - 1, {static_cast<float>(i), 0, 0});
  }
  line.addPosition({4, 4, 0});
  EXPECT_EQ(line.positionCount(), 4);
  EXPECT_EQ(line.position(3), (Vec3{4, 4, 0}));
  line.setPositionCount(2);  // dropping a blocked point keeps the rest
  EXPECT_EQ(line.worldPositions(), (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}}));

  // Index 5 is past the two points and -1 is before them. Each gives one warning; the write does
  // not lengthen the line, and the read returns a zero vector.
  line.setPosition(5, {9, 9, 9});
  EXPECT_EQ(line.position(-1), (Vec3{}));
  EXPECT_EQ(eventsOf(*e, "warning").size(), 2u);
  EXPECT_EQ(line.positionCount(), 2);
}

TEST_F(LineTest, ASharedMaterialColoursEveryLineThatUsesIt) {
  auto e = open(
      {materialObject("LineMaterial", "#ffffff"),
       lineObject("a", {{"material", "LineMaterial"}, {"startColor", "#ff0000"}, {"endColor", "#0000ff"}}),
       lineObject("b", {{"material", "LineMaterial"}}), lineObject("c", json::object())});
  auto* material = e->find("LineMaterial")->get<LineMaterial>();
  auto* a = e->find("a")->get<LineRenderer>();
  auto* b = e->find("b")->get<LineRenderer>();
  auto* c = e->find("c")->get<LineRenderer>();
  ASSERT_EQ(a->material.get(), material);
  // The material is white, so the line's own red and blue come through unchanged at its two ends.
  EXPECT_EQ(a->colorAt(0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(a->colorAt(1), (Color{0, 0, 1, 1}));

  // Changed once on the material, with nothing done to the lines: they must look the colour up
  // when asked, not keep a copy from loading.
  material->setColor({0.5f, 1, 1, 0.5f});
  // Multiplied channel by channel: red (1, 0, 0, 1) by (0.5, 1, 1, 0.5) gives (0.5, 0, 0, 0.5).
  // Line b names no colours and shows the material's own, so its default is white.
  EXPECT_EQ(a->colorAt(0), (Color{0.5f, 0, 0, 0.5f}));
  EXPECT_EQ(b->colorAt(0.5f), (Color{0.5f, 1, 1, 0.5f}));
  EXPECT_EQ(c->colorAt(0.5f), (Color{1, 1, 1, 1}));  // no material: its own colours

  // A line made in code joins the same material.
  auto& made = e->create("Line").add<LineRenderer>();
  made.material = material;
  EXPECT_EQ(made.colorAt(0), (Color{0.5f, 1, 1, 0.5f}));
}

TEST_F(LineTest, TheDriverReportsPointsWidthsAndColours) {
  auto e = open({materialObject("mat", "#00ff00"), lineObject("Line",
                                                              {{"positions", {{0, 0}, {1, 2}}},
                                                               {"startWidth", 0.05},
                                                               {"endWidth", 0.2},
                                                               {"startColor", "#ff0000"},
                                                               {"material", "mat"}},
                                                              {{"position", {1, 0}}})});
  engine::Driver driver(*e);
  engine::installPlatformCommands(driver);
  json c = driver.handle(R"({"cmd":"object","name":"Line"})")["components"][0];
  EXPECT_EQ(c["type"], "LineRenderer");
  EXPECT_EQ(c["positionCount"], 2);
  // Points given with two numbers are reported with three. The world positions add the object's
  // (1, 0), so (1, 2) becomes (2, 2, 0).
  EXPECT_EQ(c["positions"], json({{0.0, 0.0, 0.0}, {1.0, 2.0, 0.0}}));
  EXPECT_EQ(c["worldPositions"], json({{1.0, 0.0, 0.0}, {2.0, 2.0, 0.0}}));
  // Compared as floats, because 0.05 and 0.2 have no exact float value and would differ from the
  // JSON doubles.
  EXPECT_FLOAT_EQ(c["startWidth"].get<float>(), 0.05f);
  EXPECT_FLOAT_EQ(c["endWidth"].get<float>(), 0.2f);
  // The line's own colour, not the tinted one: red times the green material would be black. The
  // material's colour is reported apart from it.
  EXPECT_EQ(c["startColor"], json({1.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(c["material"], "mat");
  EXPECT_EQ(c["materialColor"], json({0.0, 1.0, 0.0, 1.0}));
  EXPECT_EQ(c["useWorldSpace"], false);
}

TEST_F(LineTest, BadFieldsFailTheScene) {
  folder.addScene("Bad", {{"objects", json::array({lineObject("l", {{"startWidth", -1}})})}});
  folder.addScene(
      "Bad2",
      {{"objects", json::array({json{{"name", "plain"}}, lineObject("l", {{"material", "plain"}})})}});
  // One engine tries both scenes, so the second error also shows that a failed open does not block
  // the next.
  auto e = makeEngine(folder);
  EXPECT_NE(e->openScene("Bad").find("field \"LineRenderer.startWidth\""), std::string::npos);
  // "plain" exists but carries no LineMaterial, so the name is found and the reference still
  // fails.
  EXPECT_NE(e->openScene("Bad2").find("object \"plain\" has no component of the right type"),
            std::string::npos);
}
