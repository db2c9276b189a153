/*
 * Folds the local transforms between an element and its canvas into one affine and reads screen
 * rectangles out of it. Queries run from toCanvas() through scaleOf() and pivotOf() to rectOf().
 * Placing goes the other way, through the inverse of the parent's affine and into the local
 * position. Nothing is cached, so each call walks the parents again and sees the transforms as
 * they stand.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {

constexpr Vec2 kScreenCentre{kScreenWidth / 2, kScreenHeight / 2};

// From an object's local pixels to its canvas's pixels (origin at the
// screen centre): the local transforms below the canvas, multiplied up.
Affine toCanvas(const Object& o) {
  // Each step up multiplies on the left, so a point passes through the innermost transform first.
  // The canvas's own transform stays out of the product.
  Affine acc;
  for (const Object* p = &o; p && !p->get<Canvas>(); p = p->parent())
    acc = Affine::trs(p->localPosition(), p->localRotation(), p->localScale()) * acc;
  return acc;
}

// Lengths have no sign, so a mirrored axis still gives a positive scale.
Vec2 scaleOf(const Affine& a) { return {length(a.m[0]), length(a.m[1])}; }

Vec2 pivotOf(const Affine& a) { return {a.t.x + kScreenCentre.x, a.t.y + kScreenCentre.y}; }

// A size of 200 x 100 at scale 0.5, with its middle pivot at (960, 540), gives a 100 x 50 rect at
// (910, 515).
Rect rectOf(Vec2 pivotPoint, Vec2 scale, const UiRect& r) {
  float w = r.size.x * scale.x, h = r.size.y * scale.y;
  return {pivotPoint.x - r.pivot.x * w, pivotPoint.y - r.pivot.y * h, w, h};
}

}  // namespace

Rect Rect::intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rects that don't overlap give a width or height of 0, never a negative one.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void UiRect::fields(FieldVisitor& v) {
  v("size", size);
  v("pivot", pivot);
}

void UiRect::observe(FieldVisitor& v) {
  fields(v);
  Rect r = screenRect();
  std::vector<float> rect{r.x, r.y, r.w, r.h};
  v("screenRect", rect);
}

Rect UiRect::screenRect() const {
  if (object().get<Canvas>()) return {0, 0, kScreenWidth, kScreenHeight};
  Affine a = toCanvas(object());
  return rectOf(pivotOf(a), scaleOf(a), *this);
}

Vec2 UiRect::screenScale() const { return scaleOf(toCanvas(object())); }

Vec2 UiRect::pivotOnScreen() const { return pivotOf(toCanvas(object())); }

void UiRect::moveBy(Vec2 screenDelta) {
  // The delta is in the canvas's pixels; bring it into the parent's.
  Vec3 d{screenDelta.x, screenDelta.y, 0};
  // The local position is measured in the parent's pixels, so the element's own scale plays no
  // part: under a parent scaled by 2, a delta of 10 becomes 5.
  if (Object* parent = object().parent(); parent && !object().get<Canvas>())
    d = toCanvas(*parent).inverse().vector(d);
  object().setLocalPosition(object().localPosition() + d);
}

void UiRect::place(const Rect& r) {
  // An axis scaled to 0 keeps its size, which avoids a division by zero. The move then aims at the
  // pivot, not the corner: for r at x 100 and 200 wide, a middle pivot must land on x 200.
  Vec2 s = screenScale();
  if (s.x > 0) size.x = r.w / s.x;
  if (s.y > 0) size.y = r.h / s.y;
  Vec2 now = pivotOnScreen();
  moveBy({r.x + pivot.x * r.w - now.x, r.y + pivot.y * r.h - now.y});
}

Rect screenRectOf(const Object& o) {
  if (const UiRect* r = o.get<UiRect>()) return r->screenRect();
  if (o.get<Canvas>()) return {0, 0, kScreenWidth, kScreenHeight};
  Vec2 p = pivotOf(toCanvas(o));
  return {p.x, p.y, 0, 0};
}

Component::FieldError checkHasRect(const Component& widget) {
  if (widget.object().get<UiRect>()) return {};
  return {"UiRect", "a " + std::string(widget.typeName()) + " needs a UiRect on its object"};
}

Component::FieldError checkHasRect(const ObjectRef& element, std::string_view field) {
  // An empty reference passes; only an element that is set must have a rect.
  if (!element || element->get<UiRect>()) return {};
  return {std::string(field), "object \"" + element->name() + "\" has no UiRect"};
}

}  // namespace engine
