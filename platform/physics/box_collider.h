// A 3D box collider: presses and the knife's slice test use its world
// bounds and ray tests. It takes part in no physics simulation.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/physics/geometry.h"

namespace engine {

class Physics3D;

class BoxCollider : public Component {
 public:
  ~BoxCollider() override;

  // Local units of its object, before the object's transform.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size) { size_ = size; }
  Vec3 centre() const { return centre_; }
  void setCentre(Vec3 centre) { centre_ = centre; }

  // The axis-aligned box around the transformed box; none while the
  // collider is disabled or its object inactive.
  std::optional<Bounds> bounds() const;
  // The distance along the ray to where it enters the box, within
  // maxDistance; none when it misses, starts inside, or the collider is off.
  std::optional<float> raycast(const Ray& ray, float maxDistance = 1e8f) const;

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;
  void onEnable() override;
  void onDisable() override;

 private:
  Vec3 size_{1, 1, 1};
  Vec3 centre_{};
  Physics3D* physics_ = nullptr;
};

}  // namespace engine
