/*
 * Stores a line's points and works out what to draw from them: world positions, and a colour for a
 * place along the line. Reads and writes by index pass through one range check that warns instead
 * of failing. World positions and colours are computed on each call, so a moved object or a
 * changed material shows at once.
 */
#include "platform/media/line_renderer.h"

#include <string>

#include "platform/core/engine.h"

namespace engine {

// A negative count is taken as 0, before the cast could turn it into a huge size.
void LineRenderer::setPositionCount(int n) { positions_.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }

bool LineRenderer::inRange(int index, const char* what) const {
  if (index >= 0 && index < positionCount()) return true;
  engine().log().warning(std::string(what) + " " + std::to_string(index) + " of the line renderer of \"" +
                         object().name() + "\", which has " + std::to_string(positionCount()) + " positions");
  return false;
}

Vec3 LineRenderer::position(int index) const {
  return inRange(index, "no position") ? positions_[static_cast<std::size_t>(index)] : Vec3{};
}

void LineRenderer::setPosition(int index, Vec3 p) {
  if (inRange(index, "cannot set position")) positions_[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::worldPosition(int index) const {
  // Out of range in local space, the origin still goes through the transform and gives the
  // object's own place.
  Vec3 p = position(index);
  return useWorldSpace ? p : object().localToWorld().point(p);
}

std::vector<Vec3> LineRenderer::worldPositions() const {
  if (useWorldSpace) return positions_;
  // Fetched once for the whole list, not per point as in worldPosition().
  Affine toWorld = object().localToWorld();
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  for (Vec3 p : positions_) out.push_back(toWorld.point(p));
  return out;
}

Color LineRenderer::colorAt(float t) const {
  // Red from 1 to 0 is 0.75 at t 0.25, and a material red of 0.5 makes it 0.375. t is not clamped.
  Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
  if (LineMaterial* m = material.get())
    c = {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, c.a * m->color.a};
  return c;
}

void LineRenderer::fields(FieldVisitor& v) {
  v("positions", positions_);
  v("useWorldSpace", useWorldSpace);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("startColor", startColor);
  v("endColor", endColor);
  v("material", material);
  v("order", order);
}

void LineRenderer::observe(FieldVisitor& v) {
  fields(v);
  int count = positionCount();
  std::vector<Vec3> world = worldPositions();
  v("positionCount", count);
  v("worldPositions", world);
  if (LineMaterial* m = material.get()) {
    Color c = m->color;
    v("materialColor", c);
  }
}

Component::FieldError LineRenderer::checkFields() const {
  if (startWidth < 0) return {"startWidth", "expected 0 or more"};
  if (endWidth < 0) return {"endWidth", "expected 0 or more"};
  return {};
}

}  // namespace engine
