/*
 * Builds a stroke as one "Line" object: its renderer shows the points, and a child box for each
 * pair of neighbouring points gives it a shape. begin must come first, then extend for each
 * pointer position. A blocked stroke ends with dropNewest, becomeBody and finishSegments; a lifted
 * one with release, which calls becomeBody itself, and finishSegments. The boxes stay disabled
 * while the line is drawn.
 */
#include "puzzle/line_builder.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace game {

namespace {

float degrees(float radians) { return radians * 180 / engine::kPi; }

}  // namespace

void LineBuilder::begin(engine::Engine& e, engine::LineMaterial* material, engine::Color color) {
  points.clear();
  dropped_ = nullptr;
  engine::Object& made = e.create("Line");
  auto& r = made.add<engine::LineRenderer>();
  r.material = material;
  r.setPositionCount(0);
  r.startWidth = r.endWidth = kWidth;
  r.startColor = r.endColor = color;
  r.useWorldSpace = false;
  r.order = kDrawOrder;
  line = &made;
  renderer = &r;
}

// Returns true only when the newest segment is blocked. A point equal to any earlier one of the
// stroke is ignored, so a resting pointer adds no segment of zero length. The first point makes no
// segment, as it has no neighbour yet.
bool LineBuilder::extend(engine::Engine& e, engine::Vec3 pointer) {
  engine::Vec2 p{pointer.x, pointer.y};
  for (const engine::Vec2& q : points)
    if (q.x == p.x && q.y == p.y) return false;
  points.push_back(p);
  int n = static_cast<int>(points.size());
  renderer->setPositionCount(n);
  renderer->setPosition(n - 1, {p.x, p.y, 0});
  if (n < 2) return false;
  addSegment(e, points[n - 2], p);
  return blocked(e, pointer);
}

// The box is centred between the points and turned along them: from (0, 0) to (3, 4) it sits at
// (1.5, 2), is 5 long and is turned by about 53 degrees.
void LineBuilder::addSegment(engine::Engine& e, engine::Vec2 a, engine::Vec2 b) {
  engine::Vec3 ab{b.x - a.x, b.y - a.y, 0};
  engine::Object& made = e.create("Collider");
  made.setPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
  made.setEuler({0, 0, degrees(std::atan2(ab.y, ab.x))});
  made.setParent(line.get(), true);
  segment = &made;
  auto& box = made.add<engine::BoxCollider2D>();
  box.setSize({length(ab), kDrawingHeight});
  box.setEnabled(false);
  segmentBox = &box;
}

// Three rays along the segment, from half a segment behind its start: down
// its middle and along both its edges.
bool LineBuilder::blocked(engine::Engine& e, engine::Vec3 pointer) const {
  auto* physics = e.system<engine::Physics2D>();
  if (!physics || !segment || !segmentBox) return false;
  engine::Quat turn = segment->rotation();
  engine::Vec3 r = turn.rotate({1, 0, 0});
  engine::Vec3 u = turn.rotate({0, 1, 0});
  engine::Vec3 c = segment->position();
  float width = segmentBox->size().x;
  float h = kDrawingHeight / 2;
  engine::Vec3 p1 = c - r * width;
  engine::Vec3 origins[3] = {p1, c + u * h - r * width, c - u * h - r * width};
  // Long enough to reach the pointer: for a segment from (0, 0) to (2, 0), the middle ray starts
  // at (-1, 0) and is 3 long. The edge rays use the same length.
  float n = std::hypot(pointer.x - p1.x, pointer.y - p1.y);
  for (const engine::Vec3& o : origins) {
    auto hit = physics->raycast({o.x, o.y}, {r.x, r.y}, n);
    if (!hit || !hit->collider) continue;
    // The first ray that hits a collider decides, and later rays are not cast. A hit on one of
    // this line's own segments does not count as blocked.
    return hit->object->parent() != line.get();
  }
  return false;
}

void LineBuilder::dropNewest(engine::Engine& e) {
  // Remembered so that finishSegments skips this segment if it is still among the line's children.
  dropped_ = segment;
  e.destroy(*segment);
  renderer->setPositionCount(static_cast<int>(points.size()) - 1);
  points.pop_back();
}

void LineBuilder::release(engine::Engine& e) {
  // A press that made no segment leaves nothing to fall, so the line is removed and never enters
  // finished.
  if (line->childCount() == 0) {
    e.destroy(*line);
    return;
  }
  for (auto& child : line->children())
    if (auto* box = child->get<engine::BoxCollider2D>()) box->setEnabled(true);
  becomeBody();
}

void LineBuilder::becomeBody() {
  finished.push_back(line);
  auto& body = line->add<engine::RigidBody2D>();
  body.setBodyType(engine::BodyType::Dynamic);
  // Automatic mass is on just long enough to be read; it is then switched off and the scaled value
  // set as a fixed mass.
  body.setUseAutoMass(true);
  float mass = body.mass();
  body.setUseAutoMass(false);
  body.setMass(mass * kMassFactor);
}

void LineBuilder::finishSegments(bool enableColliders) {
  for (auto& child : line->children()) {
    if (child.get() == dropped_.get()) continue;
    if (auto* box = child->get<engine::BoxCollider2D>()) {
      // Changes the height from the drawing height to the line's full width and keeps the length.
      box->setSize({box->size().x, kWidth});
      if (auto* body = line->get<engine::RigidBody2D>()) body->setContinuous(true);
      if (enableColliders) box->setEnabled(true);
    }
  }
}

void LineBuilder::freezeFinished() {
  for (auto& done : finished) {
    // A finished line may have been destroyed since, for instance by LevelBounds, while its entry
    // stays in the list.
    if (!done) continue;
    if (auto* body = done->get<engine::RigidBody2D>()) {
      body->setBodyType(engine::BodyType::Kinematic);
      body->setSimulated(false);
    }
  }
}

}  // namespace game
