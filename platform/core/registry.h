// Component and behaviour types by name: how scene files and run-time code
// create them, and the named operations and sequences each type offers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace engine {

class Behaviour;

inline constexpr signed char kUnknown = -1;

struct TypeInfo {
  using Operation = std::function<void(Component&, std::optional<int>)>;
  using SequenceStart = std::function<Sequence(Component&)>;

  std::string name;
  bool behaviour = false;
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, Operation, std::less<>> operations;
  std::map<std::string, SequenceStart, std::less<>> sequences;
  // Whether the type has start, update or late-update work: the frame's
  // call stages visit only the components of such types.
  bool frameCalls = true;
  // Whether the engine keeps the live ones in a list (Engine::listed).
  bool listed = false;
  // Whether this type is a given C++ type, by the key of that type (see
  // component_cast.h): 1, 0, or kUnknown until first asked.
  mutable std::vector<signed char> isA;

  const Operation* operation(std::string_view op) const {
    auto it = operations.find(op);
    return it == operations.end() ? nullptr : &it->second;
  }
};

// Whether T, or a class between it and Component, overrides start, update
// or lateUpdate: where none does, &T::update names Component's own.
template <class T>
constexpr bool hasFrameCalls() {
  using Hook = void (Component::*)();
  return !std::is_same_v<decltype(&T::start), Hook> || !std::is_same_v<decltype(&T::update), Hook> ||
         !std::is_same_v<decltype(&T::lateUpdate), Hook>;
}

// Lists a type's operations and sequences:
//   static void describe(engine::TypeBuilder<MainMenu>& t) {
//     t.op("Play", &MainMenu::Play).op("Social_Buttons", &MainMenu::Social_Buttons);
//   }
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // An operation with no argument ignores one that is sent; one with an
  // int argument reads 0 when none is sent.
  TypeBuilder& op(std::string name, void (T::*fn)()) {
    info_.operations[std::move(name)] = [fn](Component& c, std::optional<int>) {
      (static_cast<T&>(c).*fn)();
    };
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(int)) {
    info_.operations[std::move(name)] = [fn](Component& c, std::optional<int> arg) {
      (static_cast<T&>(c).*fn)(arg.value_or(0));
    };
    return *this;
  }
  TypeBuilder& sequence(std::string name, Sequence (T::*fn)()) {
    info_.sequences[std::move(name)] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  // Registers T under name; calls T::describe(TypeBuilder<T>&) when T has one.
  template <class T>
  TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->behaviour = std::is_base_of_v<Behaviour, T>;
    info->frameCalls = hasFrameCalls<T>();
    if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
      TypeBuilder<T> builder(*info);
      T::describe(builder);
    }
    TypeInfo& ref = *info;
    byType_[std::type_index(typeid(T))] = &ref;
    byName_[std::move(name)] = std::move(info);
    return ref;
  }

  const TypeInfo* find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
  }
  template <class T>
  const TypeInfo* info() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? nullptr : it->second;
  }
  const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& types() const { return byName_; }

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
