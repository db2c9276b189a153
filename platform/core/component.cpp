/*
 * Ties a component to its object's engine and runs its enabled switch, which calls awake, onEnable
 * and onDisable only while the object is active.
 */
#include "platform/core/component.h"

#include <atomic>

#include "platform/core/component_cast.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace engine {

// Keys count up from 0 because componentAs uses them as indices into a type's isA table.
std::size_t detail::newTypeKey() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Engine& Component::engine() const { return object_->engine(); }

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : "?"; }

bool Component::isActiveAndEnabled() const { return enabled_ && alive() && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) object_->engine().frameListChanged(*this);
  if (!object_ || !object_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    if (!awakened_) {
      awakened_ = true;
      awake();
    }
    // Set before the hook, so an onEnable that switches the component off again still gets its
    // onDisable.
    enabledCalled_ = true;
    onEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

}  // namespace engine
