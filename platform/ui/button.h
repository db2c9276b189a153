// A UI button: a completed press (down and up over it) invokes a named
// operation on its target object, through the same path as every other
// caller of operations. Pressing it makes it the selected element.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;  // false: presses do nothing, and it shows disabledColor
  ObjectRef target;          // unset: the button's own object
  std::string operation;     // empty: the button only becomes selected
  int argument = 0;          // sent with the operation when it is not 0
  std::string clickSound;    // optional WAV under the scenes folder, played as a one-shot on a click
  // Tints for the Image on the same object, multiplied with its colour.
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;  // the fields, "pressed" and "selected"
  FieldError checkFields() const override;
  void onDisable() override { pressed_ = false; }

  bool acceptsPress() const { return interactable && isActiveAndEnabled(); }
  bool pressed() const { return pressed_; }  // held down by a press that may still click
  Color tint() const;
  // Invokes the operation now (the caller runs it as a handler).
  void click();

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

}  // namespace engine
