/*
 * Builds rays that start on the camera's plane and run along +z, and finds the nearest box
 * collider a ray enters by testing the registered ones in turn.
 */
#include "platform/physics/physics_3d.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"

namespace engine {

Ray screenRay(const View& view, Vec2 screen) {
  Vec3 w = view.screenToWorld(screen);
  return {{w.x, w.y, view.position.z}, {0, 0, 1}};
}

Ray screenRay(const Camera& camera, Vec2 screen) {
  View view;
  view.position = camera.object().position();
  view.halfHeight = camera.halfHeight;
  return screenRay(view, screen);
}

Ray Physics3D::screenRay(Vec2 screen) const { return engine::screenRay(engine_.view(), screen); }

std::optional<RaycastHit> Physics3D::raycast(const Ray& ray, float maxDistance, LayerMask mask) const {
  std::optional<RaycastHit> best;
  for (BoxCollider* c : colliders_) {
    // layerBit gives 0 for a layer outside 0 to 31, so an object on such a layer is hit only when
    // mask is kAllLayers.
    if (!(mask & layerBit(c->object().layer())) && mask != kAllLayers) continue;
    auto d = c->raycast(ray, maxDistance);
    if (!d || (best && *d >= best->distance)) continue;
    best = RaycastHit{c, &c->object(), ray.point(*d), *d};
  }
  return best;
}

}  // namespace engine
