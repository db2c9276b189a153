// Bodies, compound bodies, layers and the body API, driven frame by frame.
#include <gtest/gtest.h>

#include <optional>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "tests/physics/physics_helpers.h"

namespace {

using namespace physics_test;
using engine::Vec3;
using testing_support::runFor;
using testing_support::SceneFolder;

// Opens small scenes and checks how 2D physics follows the object tree: which colliders share a
// body, what falls, passes through or stays put, and when a change from code takes effect. Tests
// change objects or bodies, advance the engine, then read positions, body counts and raycast hits.
// Frames last 1/60 s while physics advances in fixed steps of 0.02 s, so one frame may hold no
// physics step, and several checks depend on that. Some checks deliberately query without
// stepping, to prove that a change is visible at once. physicsOf dereferences the system pointer
// unchecked, so it needs an engine that has a Physics2D.
engine::Physics2D& physicsOf(engine::Engine& e) { return *e.system<engine::Physics2D>(); }

TEST(Bodies, CompoundBodyFallsAsOne) {
  SceneFolder folder;
  auto e = openScene(folder, {object("Box", {0, 5, 0}, {body("dynamic", {{"useAutoMass", true}})},
                                     {object("L", {-0.5f, 0, 0}, {box2d(0.4f, 0.4f)}),
                                      object("R", {0.5f, 0, 0}, {box2d(0.4f, 0.4f)})}),
                              object("Floor", {0, -3, 0}, {box2d(10, 1)})});
  auto& physics = physicsOf(*e);
  EXPECT_EQ(physics.bodyCount(), 2u);  // the compound and the floor's own static body
  auto& rb = component<engine::RigidBody2D>(*e, "Box");
  // Automatic mass is area times density over the child colliders: two 0.4 by 0.4 boxes at density
  // 1 give 0.32. The parent has no collider of its own.
  EXPECT_NEAR(rb.mass(), 2 * 0.4f * 0.4f, 1e-5);

  runFor(*e, 0.5);  // 25 fixed steps of semi-implicit Euler
  ASSERT_EQ(physics.stepCount(), 25);
  engine::Object& box = *e->find("Box");
  // Semi-implicit Euler updates the velocity before the position, so step k moves the body k *
  // 9.81 * 0.02 * 0.02. Over 25 steps that sums to 325 such units, about 1.275, and leaves the box
  // near 3.725. The continuous formula would give 1.226 and miss the tolerance.
  EXPECT_NEAR(box.position().y, 5 - 9.81 * 0.02 * 0.02 * 25 * 26 / 2, 1e-3);
  EXPECT_NEAR(box.position().x, 0, 1e-5);
  for (const char* name : {"L", "R"}) {
    engine::Object& part = *e->find(name);
    EXPECT_NEAR(part.position().y, box.position().y, 1e-5) << name;
    // Compared exactly: only the body's own object is moved by the simulation, and the parts
    // follow through their parent, so their local offsets must not pick up rounding.
    EXPECT_EQ(part.localPosition(), (Vec3{name[0] == 'L' ? -0.5f : 0.5f, 0, 0})) << name;
  }
  // The fixtures went along: a ray straight down meets R's top face.
  auto hit = physics.raycast({0.5f, 10}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "R");
  EXPECT_NEAR(hit->point.y, box.position().y + 0.2f, 0.02);

  runFor(*e, 3);
  // The floor is centred at -3 and 1 high, so its top is at -2.5; the parts reach 0.2 below the
  // body's origin, which puts it at -2.3.
  EXPECT_NEAR(box.position().y, -2.5f + 0.2f, 0.05);  // resting on the floor's top
  EXPECT_NEAR(e->find("Floor")->position().y, -3, 1e-6);
}

// A part of a compound body put under another part with the same local
// transform, or moved by code, takes its fixture along.
TEST(Bodies, APartReparentedOrMovedWithinItsBodyMovesItsFixture) {
  SceneFolder folder;
  auto e = openScene(folder, {object("Box", {0, 0, 0}, {body("kinematic")},
                                     {object("Arm", {0, 3, 0}, {},
                                             {object("Part", {1, 0, 0}, {box2d(0.4f, 0.4f)})})})});
  auto& physics = physicsOf(*e);
  // Drops a ray from y = 10 and returns the height where it meets Part, or nothing when it misses
  // or meets another object first. It probes the fixture itself, not the object's transform.
  auto topAt = [&](float x) {
    auto hit = physics.raycast({x, 10}, {0, -1});
    return hit && hit->object->name() == "Part" ? std::optional<float>(hit->point.y) : std::nullopt;
  };
  runFor(*e, 0.1);
  ASSERT_TRUE(topAt(1));
  // Arm lifts Part to y = 3 and half its height adds 0.2.
  EXPECT_NEAR(*topAt(1), 3.2f, 0.02);

  engine::Object& part = *e->find("Part");
  part.setParent(e->find("Box"), false);  // the same local transform, 3 units lower
  runFor(*e, 0.1);
  ASSERT_TRUE(topAt(1));
  EXPECT_NEAR(*topAt(1), 0.2f, 0.02);

  // The box now spans x from 1.8 to 2.2, so the ray at x = 1 has to miss. A fixture left behind,
  // or a second one added, would still be hit there.
  part.setLocalPosition({2, 0, 0});
  runFor(*e, 0.1);
  EXPECT_FALSE(topAt(1));
  ASSERT_TRUE(topAt(2));
  EXPECT_NEAR(*topAt(2), 0.2f, 0.02);
}

TEST(Bodies, LayersPassThroughWhatTheMatrixIgnores) {
  SceneFolder folder;
  // The pair is parsed from text because nlohmann::json reads a braced list of two-element lists
  // that start with a string as an object, so braces would give {"Gas": "Default"} instead of a
  // list holding one pair.
  json project = {{"layers", {"Default", "Gas"}},
                  {"physics2d", {{"ignoredCollisions", json::parse(R"([["Gas", "Default"]])")}}}};
  json vapour = object("Vapour", {2, 2, 0}, {body(), circle(0.25f)});
  vapour["layer"] = "Gas";
  auto e = openScene(folder,
                     {object("Floor", {0, 0, 0}, {box2d(10, 1)}),
                      object("Water", {-2, 2, 0}, {body(), circle(0.25f)}), vapour},
                     project);
  runFor(*e, 1.5);
  // Water sets no layer and lands: the floor's top at 0.5 plus the radius 0.25 gives 0.75. Vapour
  // starts at the same height, so only its layer explains the difference.
  EXPECT_NEAR(e->find("Water")->position().y, 0.75f, 0.05);
  EXPECT_LT(e->find("Vapour")->position().y, -1);

  // A body that turns to gas while resting on the floor drops through it.
  e->find("Water")->setLayer(e->layerIndex("Gas"));
  // The contact with the floor already exists here, so this fails if a layer change counts only
  // for contacts made later.
  runFor(*e, 1);
  EXPECT_LT(e->find("Water")->position().y, -0.5f);
}

// Each faulty setting must stop the scene from opening, with a message that gives the path of the
// setting and, inside a list, the index of the entry.
TEST(Bodies, BadCollisionMatrixFailsTheLoad) {
  struct Case {
    json physics;
    std::string message;
  };
  const Case cases[] = {
      {{{"ignoredCollisions", json::parse(R"([["Gas", "Steam"]])")}},
       "physics2d.ignoredCollisions[0]: no layer named \"Steam\""},
      {{{"ignoredCollisions", {"Gas"}}}, "physics2d.ignoredCollisions[0]: expected a pair [layer, layer]"},
      {{{"gravity", {0}}}, "physics2d.gravity: expected [x, y]"},
      {{{"queriesHitTriggers", 1}}, "physics2d.queriesHitTriggers: expected true or false"},
      {{{"raycastLayers", {"Nope"}}}, "physics2d.raycastLayers: no layer named \"Nope\""},
      {{{"gravty", {0, 1}}}, "physics2d.gravty: unknown setting"},
  };
  for (const Case& c : cases) {
    SceneFolder folder;
    // The project is otherwise valid and the scene is empty, so the error can come only from the
    // physics settings.
    folder.writeProject({{"layers", {"Default", "Gas"}}, {"physics2d", c.physics}});
    folder.addScene("Test", {{"objects", json::array()}});
    auto e = testing_support::makeEngine(folder);
    std::string err = e->openScene("Test");
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

TEST(Bodies, DestroyingRemovesTheBodyAtOnce) {
  SceneFolder folder;
  auto e =
      openScene(folder, {object("Ball", {0, 0, 0}, {body("dynamic", {{"gravityScale", 0}}), circle(0.5f)}),
                         object("Crate", {3, 0, 0}, {body("dynamic", {{"gravityScale", 0}})},
                                {object("Lid", {0, 0, 0}, {box2d(1, 1)})})});
  auto& physics = physicsOf(*e);
  // The crate and its lid count as one body, since the lid's collider belongs to the crate.
  ASSERT_EQ(physics.bodyCount(), 2u);
  EXPECT_EQ(physics.raycast({-5, 0}, {1, 0})->object->name(), "Ball");

  // Inside dispatch a destroy is put off until the handler returns; outside it, as with Lid below,
  // it takes effect in the call.
  e->dispatch([&] {
    e->destroy(*e->find("Ball"));
    EXPECT_EQ(physics.bodyCount(), 2u);  // a handler still sees it until it returns
  });
  // No frame runs in between, so the body has to go with its object and not at the next physics
  // step.
  EXPECT_EQ(physics.bodyCount(), 1u);
  auto hit = physics.raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Lid");
  // Lid is centred at x = 3 and 1 wide, so its left face is at 2.5, which is 7.5 from the ray's
  // start at -5. With Ball still there the hit would come at 4.5.
  EXPECT_NEAR(hit->distance, 7.5f, 1e-4);

  e->destroy(*e->find("Lid"));  // the compound keeps its body, without the fixture
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_FALSE(physics.raycast({-5, 0}, {1, 0}));
  e->step();  // nothing dangles
}

TEST(Bodies, ForceActsOverTheNextStepOnly) {
  SceneFolder folder;
  auto e = openScene(folder, {object("Puck", {0, 0, 0},
                                     {body("dynamic", {{"gravityScale", 0}, {"mass", 2}}), circle(0.5f)})});
  auto& rb = component<engine::RigidBody2D>(*e, "Puck");
  EXPECT_FLOAT_EQ(rb.mass(), 2);
  rb.addForce({10, 0});
  e->step();  // 1/60 s: no fixed step yet, the force waits
  EXPECT_FLOAT_EQ(rb.velocity().x, 0);
  // Two frames add up to 0.033 s, enough for one fixed step with 0.013 s left over.
  e->step();  // one step of 0.02 s
  EXPECT_NEAR(rb.velocity().x, 10.f / 2 * 0.02f, 1e-6);
  runFor(*e, 0.5);
  // Had the force stayed on, the speed would have kept growing by 0.1 with each further step.
  EXPECT_NEAR(rb.velocity().x, 0.1f, 1e-6);  // no further push
  EXPECT_GT(e->find("Puck")->position().x, 0.04f);
}

TEST(Bodies, TypeGravityVelocityAndSimulationChangeAtRunTime) {
  SceneFolder folder;
  auto e = openScene(folder, {object("Puck", {0, 0, 0}, {body("static"), circle(0.5f)})});
  auto& rb = component<engine::RigidBody2D>(*e, "Puck");
  engine::Object& puck = *e->find("Puck");
  runFor(*e, 0.5);
  EXPECT_EQ(puck.position(), (Vec3{0, 0, 0}));

  rb.setBodyType(engine::BodyType::Dynamic);
  rb.setGravityScale(0);
  rb.setVelocity({1, 0});
  runFor(*e, 1);
  // One unit per second for one second; the tolerance of 0.02 is the distance covered in a single
  // fixed step.
  EXPECT_NEAR(puck.position().x, 1, 0.02);
  EXPECT_NEAR(puck.position().y, 0, 1e-5);

  rb.setGravityScale(-0.5f);  // drifts upward
  // Clears the sideways speed of the previous part. Half of gravity turned upward then lifts the
  // puck by about 2.45 in one second.
  rb.setVelocity({0, 0});
  runFor(*e, 1);
  EXPECT_GT(puck.position().y, 1.5f);

  rb.setSimulated(false);
  Vec3 frozen = puck.position();
  runFor(*e, 0.5);
  EXPECT_EQ(puck.position(), frozen);
  // The ray runs at the puck's own height, so a miss shows that a body taken out of the simulation
  // is also hidden from queries.
  EXPECT_FALSE(physicsOf(*e).raycast({-5, frozen.y}, {1, 0}));
}

TEST(Bodies, CodeAndTweensMoveBodies) {
  SceneFolder folder;
  auto e = openScene(folder, {object("Post", {0, 0, 0}, {box2d(1, 1)}),
                              object("Slider", {0, 3, 0}, {body("kinematic"), box2d(1, 1)})});
  auto& physics = physicsOf(*e);
  // Post has a collider but no rigid body, so this moves the static body made for it; Slider
  // covers a kinematic one.
  e->find("Post")->setPosition({5, 0, 0});
  e->find("Slider")->setLocalEuler({0, 0, 90});
  e->find("Slider")->setPosition({5, 3, 0});
  runFor(*e, 0.1);
  EXPECT_EQ(physics.raycast({0, 0}, {1, 0})->object->name(), "Post");
  EXPECT_EQ(physics.raycast({0, 3}, {1, 0})->object->name(), "Slider");
  // From x = 0 to the left face of a unit box centred at 5. The quarter turn leaves the outline of
  // a square unchanged.
  EXPECT_NEAR(physics.raycast({0, 3}, {1, 0})->distance, 4.5f, 1e-4);
  EXPECT_EQ(e->find("Slider")->position(), (Vec3{5, 3, 0}));  // a kinematic body writes nothing back
}

TEST(Bodies, ABodyAddedAtRunTimeTakesTheCollidersBelowIt) {
  SceneFolder folder;
  auto e = openScene(
      folder,
      {object("Line", {0, 5, 0}, {},
              {object("C1", {0, 0, 0}, {box2d(2, 0.1f)}), object("C2", {2, 0, 0}, {box2d(2, 0.1f)})})});
  auto& physics = physicsOf(*e);
  EXPECT_EQ(physics.bodyCount(), 2u);  // each collider stands alone
  engine::Object& line = *e->find("Line");
  auto& rb = line.add<engine::RigidBody2D>();
  // Both colliders move from their own static bodies to the new one within the add call, before a
  // frame has run.
  EXPECT_EQ(physics.bodyCount(), 1u);
  // The line body step: automatic mass read, then 500 times that set.
  rb.setUseAutoMass(true);
  float automatic = rb.mass();
  // Two boxes of 2 by 0.1 at density 1 give 0.4, so the mass set next is 500 * 0.4 = 200.
  EXPECT_NEAR(automatic, 2 * 2 * 0.1f, 1e-5);
  rb.setUseAutoMass(false);
  rb.setMass(500 * automatic);
  EXPECT_NEAR(rb.mass(), 200, 1e-3);
  rb.setContinuous(true);
  EXPECT_EQ(component<engine::BoxCollider2D>(*e, "C2").attachedRigidBody(), &rb);

  runFor(*e, 0.5);
  EXPECT_LT(line.position().y, 4);
  EXPECT_NEAR(e->find("C2")->position().y, line.position().y, 1e-5);
  // A mass set by hand must survive stepping and not fall back to the automatic 0.4.
  EXPECT_NEAR(rb.mass(), 200, 1e-3);

  // A lone collider moved under the line joins its body at the next step.
  engine::Object& extra = e->create("Extra");
  auto& extraBox = extra.add<engine::BoxCollider2D>();
  EXPECT_EQ(physics.bodyCount(), 2u);
  extra.setParent(&line);
  // Two frames together are longer than one fixed step, so at least one physics step is sure to
  // run after the new parent is set.
  e->step();
  e->step();
  EXPECT_EQ(extraBox.attachedRigidBody(), &rb);
  EXPECT_EQ(physics.bodyCount(), 1u);

  // Removing the body leaves the colliders static where they are.
  e->destroy(rb);
  // C1, C2 and Extra each get a static body of their own again.
  EXPECT_EQ(physics.bodyCount(), 3u);
  EXPECT_EQ(component<engine::BoxCollider2D>(*e, "C2").attachedRigidBody(), nullptr);
}

TEST(Bodies, ScaleScalesTheShape) {
  SceneFolder folder;
  json big = object("Big", {0, 0, 0}, {circle(0.5f)});
  big["scale"] = {2, 3, 1};
  auto e = openScene(folder, {big});
  auto& physics = physicsOf(*e);
  // A circle cannot be stretched into an ellipse, so one factor is used: 0.5 * 3 = 1.5, and the
  // ray stops at 3.5.
  EXPECT_NEAR(physics.raycast({-5, 0}, {1, 0})->distance, 5 - 1.5f, 1e-4);  // the larger scale, 3
  e->find("Big")->setLocalScale({0.5f, 0.5f, 1});
  // Queried without a step: the shape has to be rebuilt from the new scale by the time of the
  // query, giving a radius of 0.25.
  EXPECT_NEAR(physics.raycast({-5, 0}, {1, 0})->distance, 5 - 0.25f, 1e-4);
  e->find("Big")->setLocalScale({0, 0, 0});  // scaled to nothing: no shape at all
  EXPECT_FALSE(physics.raycast({-5, 0}, {1, 0}));
  // A frame must also run with a collider that has no shape.
  e->step();
}

}  // namespace
