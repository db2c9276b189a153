// A horizontal slider: a value in [minValue, maxValue], minimum at the
// left of its rect. It sizes its fill element from the left edge to the
// value and centres its handle element on the value, so drawing it is
// drawing their images.
#pragma once

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace engine {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;  // values round to whole numbers
  bool interactable = true;
  ObjectRef fill;    // optional UI element stretched from the left edge to the value
  ObjectRef handle;  // optional UI element centred on the value

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;  // the fields, with the clamped value
  FieldError checkFields() const override;
  void awake() override { layout(); }

  // Always inside the range, whatever was set.
  float value() const { return constrain(value_); }
  void setValue(float value);
  float normalizedValue() const;  // 0 at minValue, 1 at maxValue
  void setNormalizedValue(float t);
  // The value under a screen point, as a press or drag sets it.
  void setFromScreen(Vec2 screen);
  bool acceptsPress() const { return interactable && isActiveAndEnabled(); }
  void layout();

 private:
  float constrain(float v) const;
  float value_ = 0;
};

}  // namespace engine
