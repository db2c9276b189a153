/*
 * Places the content from a normalized position and turns drags into such positions. Every setter
 * and drag goes through setNormalizedPosition, which clamps and then calls layout. Layout compares
 * the content's current rect with the wanted one and moves it by the difference, so repeating it
 * changes nothing.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace engine {

namespace {

float unit(float p) { return std::clamp(p, 0.f, 1.f); }

}  // namespace

void ScrollView::fields(FieldVisitor& v) {
  v("content", content);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("horizontalNormalizedPosition", position_.x);
  v("verticalNormalizedPosition", position_.y);
}

Component::FieldError ScrollView::checkFields() const {
  if (auto e = checkHasRect(*this); !e.message.empty()) return e;
  return checkHasRect(content, "content");
}

void ScrollView::setHorizontalNormalizedPosition(float p) { setNormalizedPosition({p, position_.y}); }

void ScrollView::setVerticalNormalizedPosition(float p) { setNormalizedPosition({position_.x, p}); }

void ScrollView::setNormalizedPosition(Vec2 p) {
  position_ = {unit(p.x), unit(p.y)};
  layout();
}

UiRect* ScrollView::contentRect() const {
  // A content that is set but has no UiRect gives null; the children are searched only when it is
  // unset.
  if (Object* c = content.get()) return c->get<UiRect>();
  for (auto& child : object().children())
    if (child->alive())
      if (UiRect* r = child->get<UiRect>()) return r;
  return nullptr;
}

Vec2 ScrollView::hiddenSize() const {
  UiRect* c = contentRect();
  if (!c) return {0, 0};
  Rect view = screenRectOf(object()), r = c->screenRect();
  return {std::max(0.f, r.w - view.w), std::max(0.f, r.h - view.h)};
}

void ScrollView::drag(Vec2 start, Vec2 delta) {
  // Dragging left shows more of the right: the position grows.
  Vec2 hidden = hiddenSize();
  Vec2 p = position_;
  // With 400 pixels hidden, a start of 0.5 and a drag of -100, the position becomes 0.75. An axis
  // that is off or has nothing hidden keeps its position, which also avoids dividing by zero.
  if (horizontal && hidden.x > 0) p.x = start.x - delta.x / hidden.x;
  if (vertical && hidden.y > 0) p.y = start.y - delta.y / hidden.y;
  setNormalizedPosition(p);
}

void ScrollView::layout() {
  UiRect* c = contentRect();
  if (!c) return;
  Rect view = screenRectOf(object()), r = c->screenRect();
  Vec2 move{0, 0};
  // For a viewport at x 100 and 300 wide, content 700 wide and position 0.5, the left edge belongs
  // at 100 - 0.5 * 400 = -100. Content now at 100 moves by -200.
  if (horizontal && r.w > view.w) move.x = view.x - position_.x * (r.w - view.w) - r.x;
  if (vertical && r.h > view.h) move.y = view.y - position_.y * (r.h - view.h) - r.y;
  // Rounding in the transforms leaves crumbs; moving by them would only drift.
  if (std::abs(move.x) > 1e-3f || std::abs(move.y) > 1e-3f) c->moveBy(move);
}

}  // namespace engine
