// 3D box colliders: world bounds and ray tests from the camera.
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_3d.h"
#include "tests/physics/physics_helpers.h"

namespace {

using namespace physics_test;
using engine::Vec3;
using testing_support::SceneFolder;

// Places 3D boxes in a scene and compares their world bounds and ray distances with values worked
// out by hand. Rays are made by projecting a point of the plane z = 0 to the screen and turning
// that screen point back into a ray, so the camera's own mapping is part of what is tested. The
// camera stands at z = -10 and the rays run along z, so an expected distance is the front face's z
// plus 10. Both the single collider and the whole-scene query are asked, since both must respect
// disabled and inactive boxes.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

engine::Ray rayAt(engine::Engine& e, float x, float y) {
  return e.system<engine::Physics3D>()->screenRay(e.view().worldToScreen({x, y, 0}));
}

TEST(BoxCollider, BoundsFollowTheTransformAndVanishWhenOff) {
  SceneFolder folder;
  // The centre is moved by half the width, so the box spans local x from 0 to 1 and turns about
  // its edge. Scaled by 2 this becomes world y from 2 to 4, and local y from -1 to 1 becomes world
  // x from 0 to 2. Scaling, turning and moving in another order would give other bounds.
  json slice = object("Slice", {1, 2, 0}, {box3d({1, 2, 0.2f}, {{"centre", {0.5, 0, 0}}})});
  slice["rotation"] = {0, 0, 90};
  slice["scale"] = {2, 1, 1};
  auto e = openScene(folder, {object("Board", {0, 0, 0}, {}, {slice})});
  auto& box = component<engine::BoxCollider>(*e, "Slice");
  auto b = box.bounds();
  ASSERT_TRUE(b);
  // Local x (scaled by 2) turns to world y; local y to world -x.
  expectNear(b->min, {0, 2, -0.1f});
  expectNear(b->max, {2, 4, 0.1f});
  EXPECT_NEAR(*box.raycast(rayAt(*e, 1, 3)), 9.9f, 1e-4);  // the camera stands at z = -10

  box.setEnabled(false);
  EXPECT_FALSE(box.bounds());
  EXPECT_FALSE(box.raycast(rayAt(*e, 1, 3)));
  EXPECT_FALSE(e->system<engine::Physics3D>()->raycast(rayAt(*e, 1, 3)));

  box.setEnabled(true);
  // The parent is switched off while the collider itself stays enabled, so the box must look up
  // the hierarchy. Switching the parent on again must bring it back without a frame.
  e->find("Board")->setActive(false);
  EXPECT_FALSE(box.bounds());
  EXPECT_FALSE(e->system<engine::Physics3D>()->raycast(rayAt(*e, 1, 3)));
  e->find("Board")->setActive(true);
  EXPECT_TRUE(e->system<engine::Physics3D>()->raycast(rayAt(*e, 1, 3)));
}

TEST(BoxCollider, SceneRayTestFindsTheNearest) {
  SceneFolder folder;
  // Turned by 45 degrees about y, the unit box points an edge at the camera. That edge is half a
  // diagonal from the centre, about 0.707, so the distance is about 9.293.
  json turned = object("Turned", {5, 0, 0}, {box3d({1, 1, 1})});
  turned["rotation"] = {0, 45, 0};
  json flat = object("Flat", {-5, 0, 2}, {box3d({1, 1, 0})});
  json back = object("Back", {0, 0, 1}, {box3d({1, 1, 1})});
  back["layer"] = "Gas";
  // Back is listed before Front, so returning the first box found instead of the nearest would
  // fail.
  auto e = openScene(folder, {back, object("Front", {0, 0, -1}, {box3d({1, 1, 1})}), turned, flat},
                     {{"layers", {"Default", "Gas"}}});
  auto& physics = *e->system<engine::Physics3D>();
  // A null hit stands for an expected miss, in which case the distance is not read.
  struct Case {
    const char* name;
    float x, maxDistance;
    engine::LayerMask mask;
    const char* hit;
    float distance;
  };
  // Front's face is at z = -1.5, hence 8.5, and a length of 8 stops short of it. The mask for
  // layer 1, Gas, skips Front and reaches Back's face at 0.5, hence 10.5.
  const Case cases[] = {
      {"front of two", 0, 1e8f, engine::kAllLayers, "Front", 8.5f},
      {"within the length only", 0, 8, engine::kAllLayers, nullptr, 0},
      {"layer mask", 0, 1e8f, engine::layerBit(1), "Back", 10.5f},
      {"a box turned on its corner", 5, 1e8f, engine::kAllLayers, "Turned", 10 - std::sqrt(0.5f)},
      {"a box with no depth", -5, 1e8f, engine::kAllLayers, "Flat", 12},
      {"nothing there", 2.5f, 1e8f, engine::kAllLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = physics.raycast(rayAt(*e, c.x, 0), c.maxDistance, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
    // The hit point must agree with the distance along the ray, not just lie somewhere on the box.
    EXPECT_NEAR(hit->point.z, -10 + c.distance, 1e-4);
  }
  // A ray that starts inside a box does not hit it.
  EXPECT_FALSE(component<engine::BoxCollider>(*e, "Front").raycast({{0, 0, -1}, {0, 0, 1}}));
}

}  // namespace
