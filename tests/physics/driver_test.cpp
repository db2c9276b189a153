// What the driver reports of bodies and colliders, and its physics commands.
#include <gtest/gtest.h>

#include "platform/driver/driver.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/install.h"
#include "tests/physics/physics_helpers.h"

namespace {

using namespace physics_test;
using testing_support::SceneFolder;

// Asks the driver rather than the engine, so the tests see the JSON a client would get. The first
// component of the type is returned. Without a match the test is marked failed but goes on with an
// empty object, in which later lookups find null.
json componentOf(engine::Driver& d, const std::string& objectName, const std::string& type) {
  json reply = d.handle(json{{"cmd", "object"}, {"name", objectName}}.dump());
  for (const json& c : reply["components"])
    if (c["type"] == type) return c;
  ADD_FAILURE() << "no " << type << " on " << objectName << ": " << reply.dump();
  return json::object();
}

TEST(PhysicsDriver, ObjectRepliesReportBodiesAndColliders) {
  SceneFolder folder;
  auto e =
      openScene(folder, {object("Ball", {0, 2, 0}, {body("dynamic", {{"gravityScale", 0.5}}), circle(0.25f)}),
                         object("Slice", {3, 0, 0}, {box3d({1, 2, 0.2f})}),
                         object("Wall", {-3, 0, 0}, {box2d(1, 2, {{"isTrigger", true}})})});
  engine::Driver d(*e);
  // Half a second of game time: 25 physics steps of 0.02 s. The ball drops from 2 to about 1.36
  // with nothing below it, so its speed is that of free fall.
  d.handle(R"({"cmd":"step","frames":30})");

  json rb = componentOf(d, "Ball", "RigidBody2D");
  EXPECT_EQ(rb["bodyType"], "dynamic");
  EXPECT_EQ(rb["gravityScale"], 0.5);
  EXPECT_EQ(rb["simulated"], true);
  EXPECT_NEAR(rb["mass"].get<float>(), 1, 1e-6);
  // 4.905 units/s² over 0.5 s gives -2.4525. One step more or less would shift this by about
  // 0.098, far beyond the tolerance.
  EXPECT_NEAR(rb["velocity"][1].get<float>(), -9.81 * 0.5 * 0.02 * 25, 1e-3);  // 25 steps in 30 frames

  json circle = componentOf(d, "Ball", "CircleCollider2D");
  EXPECT_EQ(circle["radius"], 0.25);
  EXPECT_EQ(circle["isTrigger"], false);
  EXPECT_EQ(circle["body"], "Ball");
  // Bounds are in world space and the ball is still falling, so the expected lower edge comes from
  // its present height. Nothing moves it sideways, which leaves the right edge at 0 + 0.25.
  float y = e->find("Ball")->position().y;
  EXPECT_NEAR(circle["bounds"]["min"][1].get<float>(), y - 0.25f, 1e-5);
  EXPECT_NEAR(circle["bounds"]["max"][0].get<float>(), 0.25f, 1e-5);

  json wall = componentOf(d, "Wall", "BoxCollider2D");
  EXPECT_EQ(wall["isTrigger"], true);
  EXPECT_EQ(wall["size"], json({1, 2}));
  EXPECT_TRUE(wall["body"].is_null());  // static on its own

  json slice = componentOf(d, "Slice", "BoxCollider");
  // Centre less half the size: 3 - 0.5, 0 - 1 and 0 - 0.1. The comparison is exact, so the last
  // number has to be a float like the reported one; a double -0.1 would differ.
  EXPECT_EQ(slice["bounds"]["min"], json({2.5, -1, -0.1f}));
  // A disabled collider must stay in the reply and lose only its bounds; were it left out,
  // componentOf would fail the test.
  component<engine::BoxCollider>(*e, "Slice").setEnabled(false);
  component<engine::CircleCollider2D>(*e, "Ball").setEnabled(false);
  slice = componentOf(d, "Slice", "BoxCollider");
  EXPECT_EQ(slice["enabled"], false);
  EXPECT_TRUE(slice["bounds"].is_null());
  EXPECT_TRUE(componentOf(d, "Ball", "CircleCollider2D")["bounds"].is_null());
}

TEST(PhysicsDriver, RaycastAndPickCommands) {
  SceneFolder folder;
  auto e =
      openScene(folder, {object("Near", {2, 0, 0}, {box2d(1, 1)}), object("Far", {4, 0, 0}, {box2d(1, 1)})});
  engine::Driver d(*e);
  engine::installPhysicsCommands(d);
  json reply = d.handle(R"({"cmd":"raycast2d","origin":[0,0],"direction":[1,0]})");
  ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
  EXPECT_EQ(reply["hit"]["object"], "Near");
  EXPECT_EQ(reply["hit"]["collider"], "BoxCollider2D");
  EXPECT_NEAR(reply["hit"]["distance"].get<float>(), 1.5f, 1e-5);
  // Near's left face is at 2 - 0.5 = 1.5, so a ray of length 1 ends before it. A miss shows as a
  // null hit.
  reply = d.handle(R"({"cmd":"raycast2d","origin":[0,0],"direction":[1,0],"distance":1})");
  EXPECT_TRUE(reply["hit"].is_null());
  reply = d.handle(R"({"cmd":"pick","x":4,"y":0})");
  EXPECT_EQ(reply["object"], "Far");
  reply = d.handle(R"({"cmd":"pick","x":0,"y":3})");
  EXPECT_TRUE(reply["object"].is_null());

  struct Bad {
    const char* command;
    const char* error;
  };
  // Each error is a fragment to be found in the message, not the whole text. 1e30 still fits a
  // float and is refused by range, while 1e39 is past the largest float, about 3.4e38.
  const Bad bad[] = {
      {R"({"cmd":"raycast2d","origin":[0],"direction":[1,0]})", "field \"origin\" must be [x, y]"},
      {R"({"cmd":"raycast2d","origin":[0,0]})", "missing field \"direction\""},
      {R"({"cmd":"raycast2d","origin":[0,0],"direction":[1,0],"distance":-2})",
       "field \"distance\" must be a number from 0 to 100000"},
      {R"({"cmd":"raycast2d","origin":[0,0],"direction":[1,0],"layers":["Nope"]})",
       "no layer named \"Nope\""},
      {R"({"cmd":"pick","x":"left","y":0})", "must be a number"},
      // Box2D asserts on rays it cannot represent: refused before they reach it.
      {R"({"cmd":"raycast2d","origin":[1e30,0],"direction":[1,0]})",
       "field \"origin\" must be a number from"},
      {R"({"cmd":"raycast2d","origin":[0,0],"direction":[1e39,0]})", "field \"direction\" must be"},
      {R"({"cmd":"raycast2d","origin":[0,0],"direction":[1,-1e39]})", "field \"direction\" must be"},
      {R"({"cmd":"raycast2d","origin":[0,0],"direction":[1,0],"distance":1e300})", "field \"distance\""},
  };
  for (const Bad& b : bad) {
    reply = d.handle(b.command);
    EXPECT_FALSE(reply["ok"].get<bool>()) << b.command;
    EXPECT_NE(reply.value("error", "").find(b.error), std::string::npos) << reply.dump();
  }
  // At the edges of the range, and too short to leave the origin's float: no hit, no assertion.
  for (const char* edge : {R"({"cmd":"raycast2d","origin":[1e5,-1e5],"direction":[-1e5,1e5]})",
                           R"({"cmd":"raycast2d","origin":[1e5,0],"direction":[1,0],"distance":1e-7})",
                           R"({"cmd":"raycast2d","origin":[0,0],"direction":[1e-30,0]})"}) {
    // The first ray runs along y = -x and is at y = -1.5 where Near begins, so it passes below
    // both boxes. At 1e5 neighbouring floats are about 0.008 apart, so adding 1e-7 leaves the
    // origin unchanged. The square of 1e-30 underflows to zero in a float.
    reply = d.handle(edge);
    EXPECT_TRUE(reply["ok"].get<bool>()) << edge << reply.dump();
    EXPECT_TRUE(reply["hit"].is_null()) << edge << reply.dump();
  }
}

}  // namespace
