/*
 * Copies an object tree in two stages. cloneTree() builds the new objects from the top down,
 * reading each component's fields into a flat list with Recorder and writing them into the new
 * component with Applier. Along the way it fills the maps from originals to copies and the lists
 * of reference fields. copy() then goes through those lists and redirects the references, which
 * has to wait because a target may be cloned later than the field that points to it.
 */
#include "platform/core/copier.h"

#include <variant>

#include "platform/core/engine.h"

namespace engine {

namespace {

using Value = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, Object*, Component*, SpriteRef,
                           std::size_t>;

// Stores values by position and drops their names, so fields() must visit the same fields in the
// same order on both components.
class Recorder : public FieldVisitor {
 public:
  std::vector<Value> values;
  void visit(std::string_view, bool& v) override { values.emplace_back(v); }
  void visit(std::string_view, int& v) override { values.emplace_back(v); }
  void visit(std::string_view, float& v) override { values.emplace_back(v); }
  void visit(std::string_view, std::string& v) override { values.emplace_back(v); }
  void visit(std::string_view, Vec2& v) override { values.emplace_back(v); }
  void visit(std::string_view, Vec3& v) override { values.emplace_back(v); }
  void visit(std::string_view, Color& v) override { values.emplace_back(v); }
  void visit(std::string_view, ObjectRef& v) override { values.emplace_back(v.get()); }
  void visit(std::string_view, ComponentRefBase& v) override { values.emplace_back(v.base()); }
  void visit(std::string_view, SpriteRef& v) override { values.emplace_back(v); }
  void visit(std::string_view name, ListField& v) override {
    // The size goes ahead of the elements so that Applier can resize first: a list of the ints 4,
    // 5, 6 is stored as 3, 4, 5, 6.
    values.emplace_back(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) v.element(i, *this, name);
  }
  void visitChoice(std::string_view, int& v, std::span<const std::string_view>) override {
    values.emplace_back(v);
  }
};

class Applier : public FieldVisitor {
 public:
  Applier(const std::vector<Value>& values, std::vector<Copier::PendingObjectRef>* objectRefs,
          std::vector<Copier::PendingComponentRef>* componentRefs)
      : values_(values), objectRefs_(objectRefs), componentRefs_(componentRefs) {}

  void visit(std::string_view, bool& v) override { v = take<bool>(); }
  void visit(std::string_view, int& v) override { v = take<int>(); }
  void visit(std::string_view, float& v) override { v = take<float>(); }
  void visit(std::string_view, std::string& v) override { v = take<std::string>(); }
  void visit(std::string_view, Vec2& v) override { v = take<Vec2>(); }
  void visit(std::string_view, Vec3& v) override { v = take<Vec3>(); }
  void visit(std::string_view, Color& v) override { v = take<Color>(); }
  void visit(std::string_view, ObjectRef& v) override {
    Object* source = take<Object*>();
    v = source;
    // The field holds the original target for now. Its address is noted for copy() to redirect;
    // with no list given, the original target stays.
    if (objectRefs_) objectRefs_->push_back({&v, source});
  }
  void visit(std::string_view, ComponentRefBase& v) override {
    Component* source = take<Component*>();
    v.set(source);
    if (componentRefs_) componentRefs_->push_back({&v, source});
  }
  void visit(std::string_view, SpriteRef& v) override { v = take<SpriteRef>(); }
  void visit(std::string_view name, ListField& v) override {
    // Resized before any element is visited, so that references inside the elements are already in
    // place when their addresses are noted.
    v.resize(take<std::size_t>());
    for (std::size_t i = 0; i < v.size(); ++i) v.element(i, *this, name);
  }
  void visitChoice(std::string_view, int& v, std::span<const std::string_view>) override { v = take<int>(); }

 private:
  // Hands out the values in recorded order. std::get throws when the stored type is not the one
  // asked for.
  template <class T>
  T take() {
    const Value& value = values_[next_++];
    return std::get<T>(value);
  }
  const std::vector<Value>& values_;
  std::size_t next_ = 0;
  std::vector<Copier::PendingObjectRef>* objectRefs_;
  std::vector<Copier::PendingComponentRef>* componentRefs_;
};

}  // namespace

void copyFields(Component& from, Component& to, std::vector<Copier::PendingObjectRef>* objectRefs,
                std::vector<Copier::PendingComponentRef>* componentRefs) {
  Recorder recorder;
  from.fields(recorder);
  Applier applier(recorder.values, objectRefs, componentRefs);
  to.fields(applier);
}

std::unique_ptr<Object> Copier::copy(const Object& original) {
  std::unique_ptr<Object> root = cloneTree(original);
  for (auto& r : objectRefs_) {
    // A source missing from the map, null included, lies outside the copied tree, and the field
    // keeps what Applier gave it.
    auto it = objects_.find(r.source);
    if (it != objects_.end()) *r.field = it->second;
  }
  for (auto& r : componentRefs_) {
    auto it = components_.find(r.source);
    if (it != components_.end()) r.field->set(it->second);
  }
  return root;
}

std::unique_ptr<Object> Copier::cloneTree(const Object& src) {
  std::unique_ptr<Object> o = engine_.newObject(src.name());
  objects_[&src] = o.get();
  o->tag_ = src.tag_;
  o->layer_ = src.layer_;
  o->active_ = src.active_;
  // Called after each change to active_ or parent_ in this function.
  o->forgetActive();
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  for (auto& c : src.components_) {
    // Destroyed components and children are not copied and get no map entry.
    if (!c->alive()) continue;
    std::unique_ptr<Component> fresh = c->type().create();
    fresh->type_ = &c->type();
    fresh->object_ = o.get();
    // Of the lifecycle flags only enabled_ is carried over. awakened_, started_ and enabledCalled_
    // stay false, so the copy of a running component still has its own awake and start ahead of
    // it.
    fresh->enabled_ = c->enabled_;
    copyFields(*c, *fresh, &objectRefs_, &componentRefs_);
    components_[c.get()] = fresh.get();
    o->components_.push_back(std::move(fresh));
  }
  for (auto& child : src.children_) {
    if (!child->alive()) continue;
    std::unique_ptr<Object> copy = cloneTree(*child);
    copy->parent_ = o.get();
    copy->forgetActive();
    o->children_.push_back(std::move(copy));
  }
  return o;
}

}  // namespace engine
