// The orthographic main camera. Screen positions are pixels of the
// 1920 x 1080 reference screen with the origin at the top left; the window
// letterboxes every other shape onto it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

constexpr float kScreenWidth = 1920, kScreenHeight = 1080;

class Camera : public Component {
 public:
  float halfHeight = 5;  // world units from the centre to the top edge
  Color background{0.1f, 0.1f, 0.12f, 1};

  void fields(FieldVisitor& v) override {
    v("halfHeight", halfHeight);
    v("background", background);
  }
};

// A camera pose detached from any object, so code can convert without one.
struct View {
  Vec3 position{0, 0, -10};
  float halfHeight = 5;

  float pixelsPerUnit() const { return kScreenHeight / (2 * halfHeight); }
  Vec3 screenToWorld(Vec2 px) const {
    return {position.x + (px.x - kScreenWidth / 2) / pixelsPerUnit(),
            position.y - (px.y - kScreenHeight / 2) / pixelsPerUnit(), 0};
  }
  Vec2 worldToScreen(Vec3 w) const {
    return {kScreenWidth / 2 + (w.x - position.x) * pixelsPerUnit(),
            kScreenHeight / 2 - (w.y - position.y) * pixelsPerUnit()};
  }
};

}  // namespace engine
