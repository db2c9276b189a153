/*
 * Keeps a value within a range and places the fill and handle to match. Screen points become a
 * fraction of the rect's width, then a value through setValue, which constrains it and lays out
 * the parts. Reading constrains again, so a range changed later still applies to the stored value.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/ui_rect.h"

namespace engine {

void Slider::fields(FieldVisitor& v) {
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", value_);
  v("interactable", interactable);
  v("fill", fill);
  v("handle", handle);
}

void Slider::observe(FieldVisitor& v) {
  // Observers get the constrained value, while fields() exposes the stored one.
  float shown = value();
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", shown);
  v("interactable", interactable);
  v("fill", fill);
  v("handle", handle);
  float t = normalizedValue();
  v("normalizedValue", t);
}

Component::FieldError Slider::checkFields() const {
  if (maxValue < minValue) return {"maxValue", "must not be below minValue"};
  if (auto e = checkHasRect(*this); !e.message.empty()) return e;
  if (auto e = checkHasRect(fill, "fill"); !e.message.empty()) return e;
  return checkHasRect(handle, "handle");
}

float Slider::constrain(float v) const {
  // Sorted because the bounds are public and may be reversed at run time, and std::clamp needs
  // them in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range, so the result is clamped to whole bounds: in 0.5 to 3.7, a value
  // of 3.6 rounds to 4 and comes back to 3.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
  return v;
}

void Slider::setValue(float v) {
  value_ = constrain(v);
  layout();
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // An empty or reversed range gives 0 and is never divided by.
  return span > 0 ? (value() - minValue) / span : 0;
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + std::clamp(t, 0.f, 1.f) * (maxValue - minValue));
}

void Slider::setFromScreen(Vec2 screen) {
  Rect r = screenRectOf(object());
  // In a rect at x 200 and 400 wide, a press at 300 gives 0.25, or 2.5 in a range of 0 to 10. With
  // wholeNumbers that becomes 3, and layout puts the handle at 320, not under the pointer.
  setNormalizedValue(r.w > 0 ? (screen.x - r.x) / r.w : 0);
}

void Slider::layout() {
  Rect r = screenRectOf(object());
  float at = r.x + r.w * normalizedValue();
  if (Object* f = fill.get())
    if (UiRect* ui = f->get<UiRect>()) {
      Rect now = ui->screenRect();
      // Only the left edge and width are set; the fill keeps its own vertical place and height.
      ui->place({r.x, now.y, at - r.x, now.h});
    }
  if (Object* h = handle.get())
    if (UiRect* ui = h->get<UiRect>()) {
      Rect now = ui->screenRect();
      float dx = at - now.centre().x;
      if (std::abs(dx) > 1e-3f) ui->moveBy({dx, 0});
    }
}

}  // namespace engine
