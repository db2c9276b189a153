// The rectangle of a UI element on the reference screen.
//
// A UI element is an object under a Canvas. Its transform is measured in
// canvas pixels: the local position is the offset of the element's pivot
// from its parent's pivot, x to the right and y down (the parent's centre
// unless the parent's pivot says otherwise). Local scale scales the rect
// and its children; rotation is ignored by the rect. The Canvas maps these
// pixels into the world, so the element's world position is the world point
// under its pivot.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

// Screen pixels of the 1920 x 1080 reference, origin top-left, y down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  Rect intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

class UiRect : public Component {
 public:
  Vec2 size{100, 100};     // canvas pixels, before scale
  Vec2 pivot{0.5f, 0.5f};  // inside the rect: (0, 0) top-left, (1, 1) bottom-right

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;  // the fields and "screenRect": [x, y, w, h]

  // Where the element is drawn and takes presses (before any clipping).
  Rect screenRect() const;
  // Screen pixels per canvas pixel along x and y, from the scales up to the canvas.
  Vec2 screenScale() const;
  Vec2 pivotOnScreen() const;

  // Moves and resizes the element so that screenRect() becomes r (what
  // scroll views and sliders do to the parts they drive).
  void place(const Rect& r);
  void moveBy(Vec2 screenDelta);
};

// The rect of any object: its UiRect's, or an empty rect at its pivot point.
Rect screenRectOf(const Object& o);

// For the checkFields of widgets: every widget's object needs a UiRect, and
// so does each element a widget drives.
Component::FieldError checkHasRect(const Component& widget);
Component::FieldError checkHasRect(const ObjectRef& element, std::string_view field);

}  // namespace engine
