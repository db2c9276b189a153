// A polyline drawn through a list of points, with a width and a colour that
// run from its start to its end, times the colour of its shared material.
// Points are in the object's local space unless useWorldSpace is set, so a
// line in local space moves with its object (and its body).
//
// Lines are drawn point by point as a finger moves: addPosition() and
// setPositionCount(n + 1) grow the list in amortised constant time.
#pragma once

#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/media/line_material.h"

namespace engine {

class LineRenderer : public Component {
 public:
  bool useWorldSpace = false;
  float startWidth = 0.1f, endWidth = 0.1f;  // world units
  Color startColor, endColor;
  ComponentRef<LineMaterial> material;  // none: the line's own colours
  int order = 0;                        // drawing order among renderers

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Keeps the first n points; new ones start at the origin.
  void setPositionCount(int n);
  Vec3 position(int index) const;       // the origin, with a warning, out of range
  void setPosition(int index, Vec3 p);  // ignored, with a warning, out of range
  void addPosition(Vec3 p) { positions_.push_back(p); }
  void setPositions(std::span<const Vec3> points) { positions_.assign(points.begin(), points.end()); }
  std::span<const Vec3> positions() const { return positions_; }

  // What the renderer draws: points in world space, and the width and the
  // colour at t (0 at the first point, 1 at the last).
  Vec3 worldPosition(int index) const;
  std::vector<Vec3> worldPositions() const;
  float widthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
  Color colorAt(float t) const;

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;

 private:
  bool inRange(int index, const char* what) const;
  std::vector<Vec3> positions_;
};

}  // namespace engine
