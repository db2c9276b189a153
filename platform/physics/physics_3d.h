// Ray tests against every 3D box collider of the scene, and rays from the
// camera through screen points.
//
//   engine::Physics3D& physics = *engine().system<engine::Physics3D>();
//   engine::Ray ray = physics.screenRay(input().pointerPosition());
//   if (auto hit = physics.raycast(ray)) use(hit->collider, hit->distance);
#pragma once

#include <optional>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/system.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics_settings.h"

namespace engine {

class BoxCollider;
class Engine;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Object* object = nullptr;
  Vec3 point{};
  float distance = 0;  // world units from the ray's origin
};

// The ray of an orthographic view through a screen point (pixels of the
// reference screen): from the camera's plane, straight along +z.
Ray screenRay(const View& view, Vec2 screen);
Ray screenRay(const Camera& camera, Vec2 screen);

class Physics3D : public System {
 public:
  explicit Physics3D(Engine& engine) : engine_(engine) {}

  Ray screenRay(Vec2 screen) const;  // through the main camera
  // The nearest collider the ray enters within maxDistance, on the layers of mask.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = 1e8f,
                                    LayerMask mask = kAllLayers) const;
  const std::vector<BoxCollider*>& colliders() const { return colliders_; }  // enabled and active ones

 private:
  friend class BoxCollider;
  Engine& engine_;
  std::vector<BoxCollider*> colliders_;
};

}  // namespace engine
