// What a UI element shows: a picture (Image) and a line of text (Text).
// They hold only what the renderer needs; it draws them into the element's
// rect, clipped to the element's clip rect (see uiElements in canvas.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/ui/ui_rect.h"

namespace engine {

// A sprite stretched over the rect, tinted by colour (and by the tint of a
// Button on the same object); no sprite draws a plain rectangle of colour.
// Disabling the component hides the picture.
class Image : public Component {
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};

  void fields(FieldVisitor& v) override {
    v("sprite", sprite);
    v("color", color);
  }
  FieldError checkFields() const override { return checkHasRect(*this); }
};

class Text : public Component {
 public:
  // Where the text sits in its rect.
  enum Alignment { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };
  static constexpr std::array<std::string_view, 9> kAlignments = {
      "topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"};

  std::string text;
  Color color{0.2f, 0.2f, 0.2f, 1};
  int fontSize = 36;  // pixel height of a line on the reference screen
  int alignment = Centre;

  void fields(FieldVisitor& v) override {
    v("text", text);
    v("color", color);
    v("fontSize", fontSize);
    v("alignment", alignment, kAlignments);
  }
  FieldError checkFields() const override {
    if (fontSize <= 0) return {"fontSize", "must be above 0"};
    return checkHasRect(*this);
  }
};

}  // namespace engine
