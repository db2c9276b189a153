// One drawn line, built point by point under the finger: an object "Line" at
// the origin with a line renderer in its own space and one "Collider" child a
// segment, each a thin box. The boxes stay off while the stroke is drawn, so
// the line never blocks itself; a finished line is one heavy falling body.
#pragma once

#include <vector>

#include "platform/core/fields.h"
#include "platform/media/line_renderer.h"
#include "platform/physics/collider_2d.h"

namespace engine {
class Engine;
}

namespace game {

class LineBuilder {
 public:
  static constexpr float kWidth = 0.05f;         // drawn, and a finished segment's height
  static constexpr float kDrawingHeight = 0.1f;  // a segment's height while its stroke is drawn
  static constexpr float kMassFactor = 500;      // times the mass its boxes would give it
  static constexpr int kDrawOrder = 6;           // over the level's art

  std::vector<engine::Vec2> points;  // of the line being drawn
  engine::ObjectRef line;            // the line being drawn, or the last one
  engine::ObjectRef segment;         // its newest segment
  engine::ComponentRef<engine::BoxCollider2D> segmentBox;
  engine::ComponentRef<engine::LineRenderer> renderer;
  std::vector<engine::ObjectRef> finished;  // in finishing order

  // Starts a new, empty line.
  void begin(engine::Engine& e, engine::LineMaterial* material, engine::Color color);
  bool drawing() const { return line && renderer; }

  // Adds the pointer's point and the segment to it. True when that segment
  // would run into something solid other than this line. A point the line
  // already holds adds nothing.
  bool extend(engine::Engine& e, engine::Vec3 pointer);

  // Takes the blocking segment and its point back.
  void dropNewest(engine::Engine& e);

  // The stroke ended by release: a line without segments goes; any other
  // switches its boxes on and becomes a body.
  void release(engine::Engine& e);

  // Adds the line to the finished ones as a dynamic body, kMassFactor times
  // heavier than its boxes.
  void becomeBody();

  // Thins every segment to kWidth, makes the body continuous and, when asked,
  // switches the boxes on.
  void finishSegments(bool enableColliders);

  // Every finished line stops where it is, out of the simulation.
  void freezeFinished();

 private:
  void addSegment(engine::Engine& e, engine::Vec2 a, engine::Vec2 b);
  bool blocked(engine::Engine& e, engine::Vec3 pointer) const;

  // Still a child until its destroy takes effect at the end of the handler.
  engine::ObjectRef dropped_;
};

}  // namespace game
