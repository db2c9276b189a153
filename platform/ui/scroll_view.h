// A scroll view: its own rect is the viewport, which shows its content
// (a larger UI element, normally its child) only inside itself.
//
// The normalized positions say how far the content has run on each axis:
// 0 shows its start (left or top edge at the viewport's), 1 its far end
// (right or bottom edge at the viewport's). They are the truth: the view
// places the content from them, on each scrolling axis where the content
// is larger than the viewport, and reads back what was set.
#pragma once

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/ui/ui_rect.h"

namespace engine {

class ScrollView : public Component {
 public:
  ObjectRef content;  // unset: the first child with a UiRect
  bool horizontal = true;
  bool vertical = true;

  void fields(FieldVisitor& v) override;
  FieldError checkFields() const override;
  void awake() override { layout(); }

  float horizontalNormalizedPosition() const { return position_.x; }
  float verticalNormalizedPosition() const { return position_.y; }
  Vec2 normalizedPosition() const { return position_; }
  // Clamped to [0, 1]; the content moves at once.
  void setHorizontalNormalizedPosition(float p);
  void setVerticalNormalizedPosition(float p);
  void setNormalizedPosition(Vec2 p);

  UiRect* contentRect() const;
  // How far the content sticks out of the viewport, in screen pixels (0 or more).
  Vec2 hiddenSize() const;
  // A hand drag: the pointer has moved by delta since the drag began at
  // the positions start; the content follows it, stopping at the ends.
  void drag(Vec2 start, Vec2 delta);
  // Places the content for the current positions.
  void layout();

 private:
  Vec2 position_{0, 0};
};

}  // namespace engine
