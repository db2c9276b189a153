#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace engine {

Engine& Component::engine() const { return object_->engine(); }

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : "?"; }

bool Component::isActiveAndEnabled() const { return enabled_ && alive() && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || !object_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    if (!awakened_) {
      awakened_ = true;
      awake();
    }
    enabledCalled_ = true;
    onEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

}  // namespace engine
