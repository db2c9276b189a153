// Contact calls: who gets them, which kind, how often, and what a handler may do.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "tests/physics/physics_helpers.h"

namespace {

using namespace physics_test;
using Names = std::vector<std::string>;
using testing_support::runFor;
using testing_support::SceneFolder;

const json kLog = {{"type", "ContactLog"}};

Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Contacts, TriggerAndCollisionEntersReachBothObjectsOnce) {
  SceneFolder folder;
  auto e = openScene(
      folder, {object("Sensor", {0, 0, 0}, {box2d(4, 0.5f, {{"isTrigger", true}}), kLog}),
               object("Ball", {0, 3, 0}, {body(), circle(0.25f), kLog}),
               object("Ground", {0, -3, 0}, {box2d(10, 1), kLog}),
               // A compound: the body's object hears about its child's contacts.
               object("Crate", {3, 3, 0}, {body(), kLog}, {object("Lid", {0, 0, 0}, {box2d(0.5f, 0.5f)})})});
  runFor(*e, 3);
  auto& sensor = component<ContactLog>(*e, "Sensor");
  auto& ball = component<ContactLog>(*e, "Ball");
  auto& ground = component<ContactLog>(*e, "Ground");
  auto& crate = component<ContactLog>(*e, "Crate");
  EXPECT_EQ(sensor.triggers, Names{"Ball"});
  EXPECT_EQ(sensor.collisions, Names{});
  EXPECT_EQ(ball.triggers, Names{"Sensor"});
  EXPECT_EQ(ball.collisions, Names{"Ground"});
  EXPECT_EQ(ground.triggers, Names{});
  EXPECT_EQ(sorted(ground.collisions), (Names{"Ball", "Lid"}));  // the other collider's object
  EXPECT_EQ(crate.collisions, Names{"Ground"});
}

// Switches its own collider off at the first trigger, as an evaporating particle does.
class GoQuiet : public engine::Behaviour {
 public:
  int calls = 0;
  void onTriggerEnter2D(const engine::Contact2D&) override {
    ++calls;
    object().get<engine::Collider2D>()->setEnabled(false);
  }
  void onCollisionEnter2D(const engine::Contact2D&) override { ++calls; }
};

TEST(Contacts, AColliderSwitchedOffInAHandlerTakesPartInNothingMore) {
  SceneFolder folder;
  // Two sensors the ball enters in the same step, then a floor.
  auto e = openScene(folder,
                     {object("Hot", {0, 0, 0}, {box2d(4, 1, {{"isTrigger", true}}), kLog}),
                      object("Hot2", {0, 0.2f, 0}, {box2d(4, 1, {{"isTrigger", true}}), kLog}),
                      object("Ground", {0, -3, 0}, {box2d(10, 1), kLog}),
                      object("Drop", {0, 2, 0}, {body(), circle(0.25f), {{"type", "GoQuiet"}}})},
                     nullptr, [](engine::Engine& e) { e.registry().add<GoQuiet>("GoQuiet"); });
  runFor(*e, 2);
  EXPECT_EQ(component<GoQuiet>(*e, "Drop").calls, 1);
  auto& hot = component<ContactLog>(*e, "Hot");
  auto& hot2 = component<ContactLog>(*e, "Hot2");
  EXPECT_EQ(hot.triggers.size() + hot2.triggers.size(), 1u);
  EXPECT_EQ(component<ContactLog>(*e, "Ground").collisions, Names{});
  EXPECT_LT(e->find("Drop")->position().y, -4);  // fell through everything
}

// Destroys what it touches: the world is unlocked when handlers run.
class Eater : public engine::Behaviour {
 public:
  void onCollisionEnter2D(const engine::Contact2D& c) override { destroy(*c.other); }
};

TEST(Contacts, HandlersMayDestroyBodies) {
  SceneFolder folder;
  auto e = openScene(
      folder,
      {object("Mouth", {0, 0, 0}, {box2d(10, 1), {{"type", "Eater"}}}),
       object("A", {-1, 1, 0}, {body(), circle(0.25f)}), object("B", {1, 1, 0}, {body(), circle(0.25f)})},
      nullptr, [](engine::Engine& e) { e.registry().add<Eater>("Eater"); });
  auto& physics = *e->system<engine::Physics2D>();
  EXPECT_EQ(physics.bodyCount(), 3u);
  runFor(*e, 1);
  EXPECT_EQ(e->find("A"), nullptr);
  EXPECT_EQ(e->find("B"), nullptr);
  EXPECT_EQ(physics.bodyCount(), 1u);
}

}  // namespace
