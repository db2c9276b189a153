// World-space boxes and rays for collider queries.
#pragma once

#include <optional>

#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

// An axis-aligned box in world units.
struct Bounds {
  Vec3 min{}, max{};

  Vec3 centre() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  // Inclusive of the faces.
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

// A half-line; direction is a unit vector, so distances along it are world units.
struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};

  Vec3 point(float distance) const { return origin + direction * distance; }
};

// Optional bounds as the driver reports them: {"min", "max"}, or null.
class BoundsGroup : public FieldGroup {
 public:
  explicit BoundsGroup(std::optional<Bounds> b) : b_(b) {}
  bool present() const override { return b_.has_value(); }
  void members(FieldVisitor& v) override {
    v("min", b_->min);
    v("max", b_->max);
  }

 private:
  std::optional<Bounds> b_;
};

}  // namespace engine
