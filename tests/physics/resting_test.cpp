// Islands at rest sleep: a settled pile of drops stops costing the solver
// anything, and wakes as soon as something lands on it or a mover pushes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/rigid_body_2d.h"
#include "tests/physics/physics_helpers.h"

namespace {

using namespace physics_test;
using testing_support::runFor;
using testing_support::SceneFolder;

// Drops as the game makes them: small, slippery, turning not at all.
json drop(const std::string& name, engine::Vec3 at) {
  return object(name, at,
                {body("dynamic", {{"mass", 2}, {"linearDrag", 0.1}, {"fixedRotation", true}}),
                 circle(0.08f, {{"friction", 0.02}})});
}

json pileInABox(int drops) {
  json objects = {object("Floor", {0, -1, 0}, {box2d(3, 0.4f)}),
                  object("Left", {-1.3f, 0, 0}, {box2d(0.4f, 3)}),
                  object("Right", {1.3f, 0, 0}, {box2d(0.4f, 3)})};
  for (int i = 0; i < drops; ++i)
    objects.push_back(
        drop("Drop" + std::to_string(i), {-0.9f + 0.2f * (i % 10), -0.6f + 0.2f * (i / 10), 0}));
  return objects;
}

int awake(engine::Engine& e, int drops) {
  int n = 0;
  for (int i = 0; i < drops; ++i)
    n += component<engine::RigidBody2D>(e, "Drop" + std::to_string(i)).isAwake();
  return n;
}

TEST(Resting, ASettledPileSleepsAndWakesWhenADropLandsOnIt) {
  constexpr int kDrops = 40;
  SceneFolder folder;
  json objects = pileInABox(kDrops);
  // Held above the pile until it has settled.
  objects.push_back(object("Late", {0, 1.5f, 0}, {body("kinematic"), circle(0.08f)}));
  auto e = openScene(folder, objects);
  runFor(*e, 8);
  EXPECT_EQ(awake(*e, kDrops), 0);
  float bottom = 10;
  for (int i = 0; i < kDrops; ++i) bottom = std::min(bottom, e->find("Drop" + std::to_string(i))->position().y);

  auto& late = component<engine::RigidBody2D>(*e, "Late");
  late.setBodyType(engine::BodyType::Dynamic);
  runFor(*e, 0.8);                  // it falls 1.8 units in about 0.6 s
  EXPECT_GT(awake(*e, kDrops), 0);  // the pile woke under it
  runFor(*e, 8);
  // It came to rest in the pile's top, above its lowest row, and all sleep again.
  EXPECT_GT(e->find("Late")->position().y, bottom + 0.1f);
  EXPECT_EQ(awake(*e, kDrops), 0);
  EXPECT_FALSE(late.isAwake());
}

TEST(Resting, AMoverMovedByCodePushesASleepingPile) {
  constexpr int kDrops = 20;
  SceneFolder folder;
  json objects = pileInABox(kDrops);
  objects.push_back(object("Paddle", {-0.9f, 1.0f, 0}, {body("kinematic"), box2d(0.2f, 0.2f)}));
  auto e = openScene(folder, objects);
  runFor(*e, 8);
  ASSERT_EQ(awake(*e, kDrops), 0);
  engine::Object& paddle = *e->find("Paddle");
  // Lowered into the pile by code, a little each frame.
  for (int i = 0; i < 60; ++i) {
    paddle.setPosition({-0.9f, 1.0f - 0.03f * static_cast<float>(i), 0});
    e->step();
  }
  EXPECT_GT(awake(*e, kDrops), 0);
  for (int i = 0; i < kDrops; ++i) {
    engine::Vec3 p = e->find("Drop" + std::to_string(i))->position();
    bool inside = std::abs(p.x - paddle.position().x) < 0.1f + 0.07f &&
                  std::abs(p.y - paddle.position().y) < 0.1f + 0.07f;
    EXPECT_FALSE(inside) << "Drop" << i << " at " << p.x << ", " << p.y;
  }
}

}  // namespace
