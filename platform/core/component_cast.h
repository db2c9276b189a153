// Finding components by type without a dynamic_cast each time: whether a
// component type is a T is asked once per pair of types and kept with the
// type, so a lookup costs a table read.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

namespace detail {
std::size_t newTypeKey();
template <class T>
std::size_t typeKey() {
  static const std::size_t key = newTypeKey();
  return key;
}
}  // namespace detail

// The component as a T, or null.
template <class T>
T* componentAs(Component* c) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);
  } else {
    const TypeInfo* info = c->typeInfo();
    if (!info) return dynamic_cast<T*>(c);
    std::size_t key = detail::typeKey<T>();
    if (key >= info->isA.size()) info->isA.resize(key + 1, kUnknown);
    signed char& known = info->isA[key];
    if (known == kUnknown) known = dynamic_cast<T*>(c) != nullptr;
    return known ? static_cast<T*>(c) : nullptr;
  }
}

}  // namespace engine
