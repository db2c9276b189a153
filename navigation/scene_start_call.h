// A scene piece that invokes one named operation on an object when the
// scene starts, for the things a scene does once as it opens (running the
// choices past, asking for the rating call-out).
#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace game {

class SceneStartCall : public engine::Behaviour {
 public:
  engine::ObjectRef target;  // unset: this object
  std::string operation;

  void fields(engine::FieldVisitor& v) override {
    v("target", target);
    v("operation", operation);
  }
  void start() override;
};

}  // namespace game
