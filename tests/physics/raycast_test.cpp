// 2D ray casts: the first collider along the ray, and what counts as one.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "tests/physics/physics_helpers.h"

namespace {

using namespace physics_test;
using testing_support::SceneFolder;

// Rows are filled by position, so every field before hit has to be written out even where it
// equals its default.
struct Case {
  const char* name;
  json physics;                                 // project settings
  // Runs on the loaded scene with no step before the cast, so the query has to see the edit at
  // once.
  std::function<void(engine::Engine&)> change;  // before the cast
  engine::Vec2 origin{0, 0};
  float distance = 1e6f;
  bool gasOnly = false;  // mask of the layer "Gas" alone
  const char* hit;       // null: no hit
  float hitDistance = 0;
};

void disable(engine::Engine& e, const char* name) {
  e.find(name)->get<engine::Collider2D>()->setEnabled(false);
}

// Near is a unit box centred on x = 2 and Far one on x = 4, so a ray from 0 along +x meets them at
// 1.5 and 3.5. Each row changes one thing that decides which of the two is reported.
TEST(Raycast, ReportsTheFirstColliderThatCounts) {
  const Case cases[] = {
      {"nearer of two", {}, {}, {0, 0}, 1e6f, false, "Near", 1.5f},
      {"too short", {}, {}, {0, 0}, 1.0f, false, nullptr},
      {"disabled collider",
       {},
       [](engine::Engine& e) { disable(e, "Near"); },
       {0, 0},
       1e6f,
       false,
       "Far",
       3.5f},
      {"inactive object",
       {},
       [](engine::Engine& e) { e.find("Near")->setActive(false); },
       {0, 0},
       1e6f,
       false,
       "Far",
       3.5f},
      {"layer mask", {}, {}, {0, 0}, 1e6f, true, "Far", 3.5f},
      {"triggers hit by default",
       {},
       [](engine::Engine& e) { e.find("Near")->get<engine::Collider2D>()->setTrigger(true); },
       {0, 0},
       1e6f,
       false,
       "Near",
       1.5f},
      {"triggers skipped by setting",
       {{"queriesHitTriggers", false}},
       [](engine::Engine& e) { e.find("Near")->get<engine::Collider2D>()->setTrigger(true); },
       {0, 0},
       1e6f,
       false,
       "Far",
       3.5f},
      {"project ray-cast layers", {{"raycastLayers", {"Gas"}}}, {}, {0, 0}, 1e6f, false, "Far", 3.5f},
      {"starting inside hits at once", {}, {}, {2, 0}, 1e6f, false, "Near", 0},
      {"starting inside passes by setting",
       {{"queriesStartInColliders", false}},
       {},
       {2, 0},
       1e6f,
       false,
       "Far",
       1.5f},
      {"moved by code before any step",
       {},
       [](engine::Engine& e) {
         // Near now starts at 8.5, behind Far. A cast that still used the loaded position would
         // report Near at 1.5.
         e.find("Near")->setPosition({9, 0, 0});
       },
       {0, 0},
       1e6f,
       false,
       "Far",
       3.5f},
      {"a body's collider",
       {},
       [](engine::Engine& e) {
         // The origin 2.6 lies just past Near's right side at 2.5, so only Far is ahead, at 3.5 -
         // 2.6 = 0.9.
         e.find("Far")->add<engine::RigidBody2D>().setBodyType(engine::BodyType::Kinematic);
       },
       {2.6f, 0},
       1e6f,
       false,
       "Far",
       0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFolder folder;
    json far = object("Far", {4, 0, 0}, {box2d(1, 1)});
    // Only Far is on this layer, so a mask of "Gas" has to let the ray pass through Near.
    far["layer"] = "Gas";
    json project = {{"layers", {"Default", "Gas"}}};
    // A row with {} here holds a null json; the key is then left out and the engine's default
    // settings apply.
    if (!c.physics.is_null()) project["physics2d"] = c.physics;
    auto e = openScene(folder, {object("Near", {2, 0, 0}, {box2d(1, 1)}), far}, project);
    if (c.change) c.change(*e);
    auto& physics = *e->system<engine::Physics2D>();
    // An unset mask leaves the layers to the project settings, which the raycastLayers row relies
    // on.
    std::optional<engine::LayerMask> mask;
    if (c.gasOnly) mask = physics.layerMask({"Gas"});
    auto hit = physics.raycast(c.origin, {1, 0}, c.distance, mask);
    if (!c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.hit);
    EXPECT_EQ(hit->collider, hit->object->get<engine::Collider2D>());
    EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4);
    EXPECT_NEAR(hit->point.x, c.origin.x + c.hitDistance, 1e-4);
    // A ray that starts inside a box crosses no face, so the normal is checked only for hits at a
    // distance, where it is the left face's.
    if (c.hitDistance > 0) {
      EXPECT_NEAR(hit->normal.x, -1, 1e-5);
    }
  }
}

// The box lies straight ahead in all three casts, so a miss can only come from the ray itself: no
// direction, or a negative length.
TEST(Raycast, DegenerateRaysHitNothing) {
  SceneFolder folder;
  auto e = openScene(folder, {object("Near", {2, 0, 0}, {box2d(1, 1)})});
  auto& physics = *e->system<engine::Physics2D>();
  EXPECT_FALSE(physics.raycast({0, 0}, {0, 0}));
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, -1));
  EXPECT_TRUE(physics.raycast({0, 0}, {5, 0}));  // the direction need not be a unit vector
}

}  // namespace
