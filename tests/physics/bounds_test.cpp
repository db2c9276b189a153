// The physics bounds: a scene file at each bound loads and one just past it
// is refused naming the file, the object, the field and the bound; what code
// moves past them at run time is held at the bound with one warning; a level
// past them opened from the level menu leaves the menu where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/physics_bounds.h"
#include "platform/driver/driver.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "tests/physics/physics_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace physics_test;
using engine::PhysicsBounds;
using testing_support::SceneFolder;

// One level-like scene: a dynamic crate with a box, a ball, a swinging
// plank, with one field set to a value.
json levelWith(const std::string& object, const std::string& type, const std::string& field,
               const json& value) {
  // With an empty type the field belongs to the object itself, such as its position or scale, and
  // this crate is built without a body or collider, so the refusal cannot depend on physics
  // components. The helper is qualified because the parameter named object hides it.
  json crate = object == "Crate" && type.empty()
                   ? with(physics_test::object("Crate", {0, 2, 0}), {{field, value}})
                   : physics_test::object("Crate", {0, 2, 0}, {body("dynamic"), box2d(1, 1)});
  json ball = physics_test::object("Ball", {2, 2, 0}, {body("dynamic"), circle(0.25f)});
  json plank =
      physics_test::object("Plank", {0, -2, 0}, {box2d(4, 0.2f), {{"type", "TrignometricMovement"}}});
  // Works through pointers so that the edit lands in the three variables and not in copies; the
  // array below is built from them afterwards.
  for (json* o : {&crate, &ball, &plank}) {
    if ((*o)["name"] != object || type.empty()) continue;
    // Overwrites the field if the helper already wrote it and adds it if not.
    for (json& c : (*o)["components"])
      if (c["type"] == type) c[field] = value;
  }
  return json::array({crate, ball, plank});
}

// One row of the table: a field, a value that must load and a value that must be refused. An empty
// type means a field of the object itself.
struct Bound {
  std::string object, type, field;
  // atBound is the limit itself where the limit is allowed. Where the range is open at 0, as for
  // sizes, radii and masses, a small positive value takes its place, and 0 or a negative number is
  // the refused one.
  json atBound, pastBound;
  std::string bound;  // what the refusal says
};

TEST(PhysicsBounds, ASceneAtEachBoundLoadsAndOneJustPastItIsRefusedWhole) {
  // The values come from the engine's constants but the expected messages spell the numbers out,
  // so changing a constant means changing the texts in the table too.
  const float c = PhysicsBounds::kMaxCoordinate, s = PhysicsBounds::kMaxSize;
  // Rotation has no range, only the need to be finite: 1e30 loads, while 1e39 is above the largest
  // float, about 3.4e38, and turns infinite. Some rows use a value just past the limit and others
  // a huge one, so both a near miss and an extreme are covered.
  const std::vector<Bound> bounds = {
      {"Crate", "", "position", {0, c, 0}, {0, 100001, 0}, "within -100000 to 100000"},
      {"Crate", "", "position", {-c, 0}, {-100001, 0}, "within -100000 to 100000"},
      {"Crate", "", "position", {0, 0, 0}, {0, 1e30, 0}, "within -100000 to 100000"},
      {"Crate", "", "scale", {1e6, 1, 1}, {1.1e6, 1, 1}, "within -1000000 to 1000000"},
      {"Crate", "", "scale", {1, -1e6, 1}, {1, 1e30, 1}, "within -1000000 to 1000000"},
      {"Crate", "", "rotation", {0, 0, 1e30}, {0, 0, 1e39}, "finite"},
      {"Crate", "BoxCollider2D", "size", {s, s}, {s * 1.1, 1}, "above 0 and at most 1000000"},
      {"Crate", "BoxCollider2D", "size", {1e-3, 1e-3}, {0, 1}, "above 0 and at most 1000000"},
      {"Crate", "BoxCollider2D", "size", {1, 1}, {1e30, 1e30}, "above 0 and at most 1000000"},
      {"Crate", "BoxCollider2D", "offset", {c, 0}, {0, -100001}, "within -100000 to 100000"},
      {"Crate", "BoxCollider2D", "density", 1e6, -1, "from 0 to 1000000"},
      {"Crate", "BoxCollider2D", "friction", 0, 2e6, "from 0 to 1000000"},
      {"Crate", "BoxCollider2D", "bounciness", 1e6, 1e7, "from 0 to 1000000"},
      {"Ball", "CircleCollider2D", "radius", 1e6, 1e30, "above 0 and at most 1000000"},
      {"Ball", "CircleCollider2D", "radius", 1e-3, -0.5, "above 0 and at most 1000000"},
      {"Crate", "RigidBody2D", "mass", 1e6, 1e38, "above 0 and at most 1000000"},
      {"Crate", "RigidBody2D", "mass", 1e-6, 0, "above 0 and at most 1000000"},
      {"Crate", "RigidBody2D", "gravityScale", -1e6, 1e7, "within -1000000 to 1000000"},
      {"Crate", "RigidBody2D", "linearDrag", 1e6, -0.1, "from 0 to 1000000"},
      {"Crate", "RigidBody2D", "angularDrag", 0, 1e30, "from 0 to 1000000"},
      {"Plank", "TrignometricMovement", "Distance", {c, 0, 0}, {0, 1e30, 0}, "within -100000 to 100000"},
      {"Plank",
       "TrignometricMovement",
       "MovementFrequency",
       {1e4, 0, 0},
       {0, 10001, 0},
       "within -10000 to 10000"},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(b.object + " " + b.type + "." + b.field);
    // Each value gets its own folder and engine, so a refused scene cannot affect the next case.
    for (bool past : {false, true}) {
      SceneFolder folder;
      folder.addScene("Level",
                      {{"objects", levelWith(b.object, b.type, b.field, past ? b.pastBound : b.atBound)}});
      auto e = testing_support::makeEngine(folder);
      std::string err = e->openScene("Level");
      if (!past) {
        EXPECT_EQ(err, "");
        // Half a second of frames, so that values at the limit also go through the physics steps
        // and not just the loader.
        for (int i = 0; i < 30; ++i) e->step();  // and it runs
        continue;
      }
      EXPECT_NE(err.find("Level.json"), std::string::npos) << err;
      EXPECT_NE(err.find("object \"" + b.object + "\""), std::string::npos) << err;
      // The message names an object's own field alone, as in "position", and a component's field
      // with its type, as in "RigidBody2D.mass".
      std::string field = b.type.empty() ? b.field : b.type + "." + b.field;
      EXPECT_NE(err.find("field \"" + field + "\""), std::string::npos) << err;
      EXPECT_NE(err.find(b.bound), std::string::npos) << err;
      // Crate is present in each of these scenes, even when the bad field belongs to Ball or
      // Plank, so finding it would mean the scene was partly built.
      EXPECT_EQ(e->find("Crate"), nullptr) << "nothing of a refused scene is built";
    }
  }
}

// The kinds of level variant that once tripped Box2D's assertions, and the
// other oscillators' limits: each refused, none reaching the physics.
TEST(PhysicsBounds, TheKindsThatOnceAbortedAreRefused) {
  // Here field is the full name as the message prints it, with the component type in front where
  // there is one.
  struct Kind {
    json objects;
    std::string field;
  };
  const std::vector<Kind> kinds = {
      {json::array({object("Wall", {0, 1e30f, 0}, {box2d(1, 1)})}), "position"},
      {json::array({object("Glass", {0, 0, 0}, {body("dynamic", {{"mass", 1e38}}), box2d(1, 1)})}),
       "RigidBody2D.mass"},
      {json::array({object("Box", {0, 0, 0}, {body("dynamic"), box2d(1e30f, 1e30f)})}), "BoxCollider2D.size"},
      {json::array({object("Pulse", {0, 0, 0},
                           {box2d(1, 1), {{"type", "TrignometricScale"}, {"ScaleLimit", {1e30, 1e30, 0}}}})}),
       "TrignometricScale.ScaleLimit"},
      {json::array({object("Spin", {0, 0, 0},
                           {box2d(1, 1), {{"type", "TrignometricRotation"}, {"AngleLimit", {0, 0, 1e30}}}})}),
       "TrignometricRotation.AngleLimit"},
      {json::array({object(
           "Sweep", {0, 0, 0},
           {box2d(1, 1), {{"type", "TrignometricTanMovement"}, {"MovementFrequency", {1e30, 0, 0}}}})}),
       "TrignometricTanMovement.MovementFrequency"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.field);
    SceneFolder folder;
    folder.addScene("Level", {{"objects", k.objects}, {"groups", json::array()}});
    auto e = testing_support::makeEngine(folder);
    std::string err = e->openScene("Level");
    // Only the field is checked; the wording of the limits is covered by the table in the test
    // above.
    EXPECT_NE(err.find("field \"" + k.field + "\""), std::string::npos) << err;
  }
  // A tween in the file may not carry a body out either.
  SceneFolder folder;
  // The crate itself is within range, so the refusal can come only from the tween's target value.
  // The message names the tween group, since the fault belongs to no object.
  folder.addScene(
      "Level",
      {{"objects", json::array({object("Crate", {0, 0, 0}, {box2d(1, 1)})})},
       {"groups",
        json::array(
            {{{"id", "1"},
              {"tweens",
               json::array({{{"target", "Crate"}, {"kind", "moveY"}, {"to", 1e30}, {"duration", 1}}})}}})}});
  auto e = testing_support::makeEngine(folder);
  std::string err = e->openScene("Level");
  EXPECT_NE(err.find("tween group \"1\": field \"to\": must be finite and within -100000 to 100000"),
            std::string::npos)
      << err;
}

// Counts the warnings that contain the text, each at most once however often the text occurs in
// it. The tests use it to prove both that a warning came and that it was not repeated.
int warningsWith(const engine::Engine& e, const std::string& text) {
  int n = 0;
  for (auto& w : testing_support::eventsOf(e, "warning"))
    n += w.fields["text"].get<std::string>().find(text) != std::string::npos;
  return n;
}

// An oscillator, a script and a driven drag each take a body past the
// bounds: the body stays at the bound, the game goes on, one warning each.
TEST(PhysicsBounds, CodeThatPushesABodyOutIsHeldAtTheBoundWithOneWarning) {
  // Every value in this scene is within its own limit, so the file loads; bodies get out only once
  // the game runs. Swing, for one, starts at 90000 with a Distance of 100000, and the two together
  // pass the limit of 100000.
  SceneFolder folder;
  auto e = openScene(
      folder,
      {object(
           "Swing", {90000, 0, 0},
           {body("kinematic"),
            box2d(1, 1),
            {{"type", "TrignometricMovement"}, {"Distance", {1e5, 0, 0}}, {"MovementFrequency", {2, 0, 0}}}}),
       object("Sweep", {0, 3, 0},
              {body("kinematic"),
               box2d(1, 1),
               {{"type", "TrignometricTanMovement"},
                {"Distance", {1e5, 0, 0}},
                {"MovementFrequency", {1, 0, 0}}}}),
       object("Crate", {0, 0, 0}, {body("dynamic"), box2d(1, 1)}),
       object("Ball", {-3, 0, 0}, {body("dynamic"), circle(0.5f)}),
       object(
           "Cart", {0, -3, 0}, {body("dynamic", {{"gravityScale", 0}})},
           {object("Bowl", {0, 0, 0}, {box2d(0.5f, 0.5f), box3d({0.5f, 0.5f, 0.5f}), {{"type", "Drag"}}})})});
  engine::Physics2D& physics = *e->system<engine::Physics2D>();
  auto& crate = component<engine::RigidBody2D>(*e, "Crate");
  auto& ball = component<engine::RigidBody2D>(*e, "Ball");
  engine::Driver d(*e);
  for (int i = 0; i < 240; ++i) {
    // The changes are made before the step of the same frame, so the check after that step already
    // sees their effect. An infinite coordinate and a finite one far out of range are tried
    // together.
    if (i == 30) e->find("Crate")->setLocalPosition({std::numeric_limits<float>::infinity(), 1e30f, 0});
    if (i == 60) {
      // Not a number fails every ordered comparison, so a plain clamp by less-than and
      // greater-than could let it through; velocity, force and mass each need to cope with such
      // input.
      ball.setVelocity({1e38f, std::numeric_limits<float>::quiet_NaN()});
      ball.addForce({3e38f, -3e38f});
      ball.setMass(1e38f);
    }
    // Scaling reaches the shape by another way than the file's radius: 0.5 * 1e30 is far above the
    // size limit that the loader enforces.
    if (i == 90) e->find("Ball")->setLocalScale({1e30f, 1e30f, 1});
    e->step();
    for (const char* name : {"Swing", "Sweep", "Crate", "Ball"}) {
      engine::Vec2 p = component<engine::RigidBody2D>(*e, name).position();
      // Asserted after every frame, not just at the end, because a body could leave the bounds and
      // come back; the message gives the first frame that fails.
      ASSERT_TRUE(engine::within(p, PhysicsBounds::kMaxCoordinate)) << name << " at frame " << i;
    }
  }
  // These bodies can be pushed outward in many frames, yet each may report it only once.
  EXPECT_EQ(warningsWith(*e, "\"Swing\" is at"), 1);
  EXPECT_EQ(warningsWith(*e, "\"Sweep\" is at"), 1);
  EXPECT_EQ(warningsWith(*e, "\"Crate\" is at"), 1);
  EXPECT_NE(
      testing_support::eventsOf(*e, "warning")[0].fields["text"].get<std::string>().find(
          "outside the physics bounds (each coordinate within 100000 units); its body is held at the bound"),
      std::string::npos);
  // The body rests at the limit itself; it is not sent back to where it started.
  EXPECT_NEAR(component<engine::RigidBody2D>(*e, "Swing").position().x, PhysicsBounds::kMaxCoordinate, 1);
  // The infinite or undefined parts of the velocity and force set at frame 60 must not stay in the
  // body, since they would spread to its position at the next step.
  EXPECT_TRUE(std::isfinite(ball.velocity().x) && std::isfinite(ball.velocity().y));
  EXPECT_LE(ball.mass(), PhysicsBounds::kMaxMass);
  EXPECT_TRUE(std::isfinite(crate.velocity().y));
  // The world still answers.
  EXPECT_TRUE(physics.raycast({-50, 0.3f}, {1, 0}, 100).has_value());

  // A bowl dragged far from the cart whose body it is part of: its shape is
  // drawn in (Box2D's inertia would vanish), to the edge of the driver's range.
  e->find("Cart")->setLocalPosition({0, -3, 0});
  // The cart was put back at (0, -3) so that the press starts on the bowl, wherever the 240 frames
  // had taken it.
  json r = d.handle(R"({"cmd":"drag","from":[0,-3],"to":[3000,-3],"frames":5})");
  EXPECT_EQ(r["ok"], true) << r;
  EXPECT_EQ(warningsWith(*e, "object \"Bowl\": its collider sits"), 1);
  // The driver's range includes its ends: 100000 is accepted here and 100001 is refused below,
  // before any drag is made.
  r = d.handle(R"({"cmd":"drag","from":[0,-3],"to":[100000,-3],"frames":5})");
  EXPECT_EQ(r["ok"], true) << r;
  r = d.handle(R"({"cmd":"drag","from":[-3,0],"to":[100001,0]})");
  EXPECT_EQ(r["ok"], false) << r;
  EXPECT_NE(r["error"].get<std::string>().find("from -100000 to 100000"), std::string::npos) << r;
}

// The level menu opens a level that is past the bounds: the warning names the
// file and the field, and the menu stays, its buttons still working.
TEST(PhysicsBounds, ALevelPastTheBoundsFromTheLevelMenuLeavesTheMenu) {
  // The real scenes are copied so that level 1 can be spoiled without touching the source folder.
  SceneFolder copy;
  fs::copy(BIRYANI_SOURCE_DIR "/scenes", copy.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  json level = json::parse(testing_support::slurp(copy.path() + "/1.json"));
  // Searches the object tree depth first, changes the first object named Ground and stops there.
  // It is a std::function because a lambda held in auto cannot call itself by name.
  std::function<bool(json&)> push = [&](json& objects) {
    for (json& o : objects) {
      if (o.value("name", "") == "Ground") {
        o["position"] = {0, 1e30, 0};
        return true;
      }
      // The contains check comes first because operator[] on a json that can be changed would add
      // an empty "children" entry to each object without one, and that would end up in the written
      // level.
      if (o.contains("children") && push(o["children"])) return true;
    }
    return false;
  };
  // Without a Ground in the level nothing would be out of range, and the rest of the test would
  // check an ordinary level.
  ASSERT_TRUE(push(level["objects"]));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the engine reads it.
  std::ofstream(copy.path() + "/1.json") << level.dump();

  auto e = testing_support::makeEngine(copy);
  e->prefs().set("1", 1);
  ASSERT_EQ(e->openScene("LevelMenu"), "");
  engine::Driver d(*e);
  d.handle(R"({"cmd":"step","frames":5})");
  json r = d.handle(R"({"cmd":"click","name":"1"})");
  // The click itself succeeds; the refusal shows only in the scene name and the warning checked
  // below.
  ASSERT_EQ(r["ok"], true) << r;
  d.handle(R"({"cmd":"step","frames":5})");
  EXPECT_EQ(e->sceneName(), "LevelMenu");
  EXPECT_EQ(
      warningsWith(
          *e, "1.json: object \"Ground\": field \"position\": must be finite and within -100000 to 100000"),
      1);
  r = d.handle(R"({"cmd":"click","name":"2"})");
  d.handle(R"({"cmd":"step","frames":5})");
  // Opening level 2 from the same menu shows that the failed load left neither the buttons nor
  // scene loading stuck.
  EXPECT_EQ(e->sceneName(), "2") << "the menu still works";
}

}  // namespace
