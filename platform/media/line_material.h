// A material that many line renderers share: change its colour and every
// line that uses it changes. It lives as a component on an object of the
// scene (say "LineMaterial"); lines and behaviours name that object.
#pragma once

#include "platform/core/component.h"

namespace engine {

class LineMaterial : public Component {
 public:
  Color color;  // multiplies the colours of every line that uses it

  void setColor(Color c) { color = c; }

  void fields(FieldVisitor& v) override { v("color", color); }
};

}  // namespace engine
