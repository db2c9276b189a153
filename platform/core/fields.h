// Designer fields: the settings of a component that scene files fill in,
// copies carry over and the driver reports.
//
// A component lists its fields once, in fields(FieldVisitor&); the scene
// loader, the copier and the driver are visitors. Nothing here knows JSON.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Object;
class Component;

using ObjectRef = Ref<Object>;

// A reference to a component of a known type; the visitor sets it through
// this untyped face and the typed subclass checks the type.
class ComponentRefBase {
 public:
  virtual ~ComponentRefBase() = default;
  virtual Component* base() const = 0;
  virtual bool set(Component* c) = 0;                       // false when c is of another type
  virtual Component* pick(const Object& holder) const = 0;  // first fitting component
};

template <class T>
class ComponentRef : public ComponentRefBase {
 public:
  ComponentRef() = default;
  ComponentRef(T* c) : ref_(c) {}
  T* get() const { return ref_.get(); }
  T* operator->() const { return ref_.get(); }
  explicit operator bool() const { return ref_.get() != nullptr; }

  Component* base() const override { return ref_.get(); }
  bool set(Component* c) override;
  Component* pick(const Object& holder) const override;

 private:
  Ref<T> ref_;
};

// A sprite named by its file under scenes/ (or a toolkit frame, "file#frame").
struct SpriteRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const SpriteRef&) const = default;
};

class FieldVisitor;

// Several read-only values under one name, for observe() (a collider's
// bounds): the driver writes them as one JSON object, or null when absent.
class FieldGroup {
 public:
  virtual ~FieldGroup() = default;
  virtual bool present() const = 0;
  virtual void members(FieldVisitor& v) = 0;
};

// Arrays are visited through this adapter, element by element.
class ListField {
 public:
  virtual ~ListField() = default;
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t n) = 0;
  virtual void element(std::size_t i, FieldVisitor& v, std::string_view name) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void visit(std::string_view name, bool& v) = 0;
  virtual void visit(std::string_view name, int& v) = 0;
  virtual void visit(std::string_view name, float& v) = 0;
  virtual void visit(std::string_view name, std::string& v) = 0;
  virtual void visit(std::string_view name, Vec2& v) = 0;
  virtual void visit(std::string_view name, Vec3& v) = 0;
  virtual void visit(std::string_view name, Color& v) = 0;
  virtual void visit(std::string_view name, ObjectRef& v) = 0;
  virtual void visit(std::string_view name, ComponentRefBase& v) = 0;
  virtual void visit(std::string_view name, SpriteRef& v) = 0;
  virtual void visit(std::string_view name, ListField& v) = 0;
  // An int stored as one of a few names ("dynamic", "kinematic", ...).
  virtual void visitChoice(std::string_view name, int& v, std::span<const std::string_view> names) = 0;
  // Only the driver's writer reads groups; other visitors pass over them.
  virtual void visitGroup(std::string_view name, FieldGroup& group) {
    (void)name;
    (void)group;
  }

  template <class T>
  void operator()(std::string_view name, T& v) {
    visit(name, v);
  }
  template <class T>
  void operator()(std::string_view name, std::vector<T>& v);
  void operator()(std::string_view name, int& v, std::span<const std::string_view> names) {
    visitChoice(name, v, names);
  }
};

template <class T>
class ListOf : public ListField {
 public:
  explicit ListOf(std::vector<T>& items) : items_(items) {}
  std::size_t size() const override { return items_.size(); }
  void resize(std::size_t n) override { items_.resize(n); }
  void element(std::size_t i, FieldVisitor& v, std::string_view name) override { v(name, items_[i]); }

 private:
  std::vector<T>& items_;
};

template <class T>
void FieldVisitor::operator()(std::string_view name, std::vector<T>& v) {
  static_assert(!std::is_same_v<T, bool>, "use std::vector<int> for flags");
  ListOf<T> list(v);
  visit(name, list);
}

}  // namespace engine
