// A scene object: name, tag, layer, active flag, transform, ordered children
// and components. Objects are made and destroyed only through the Engine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_cast.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Engine;

class Object : public Tracked {
 public:
  ~Object() override;

  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }  // physics layer index
  void setLayer(int layer) { layer_ = layer; }

  // Showing and hiding takes the children along: an object is active in the
  // hierarchy only while it and every ancestor are active.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Hierarchy.
  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t index) const;  // null past the end
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* findChild(std::string_view name) const;  // direct children only
  // Moves this under a new parent (null: a root); keeps the world pose by default.
  void setParent(Object* parent, bool keepWorldPose = true);
  std::size_t siblingIndex() const;

  // Transform. Rotations are Euler angles in degrees.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q; }
  Vec3 localEuler() const { return localRotation_.toEuler(); }
  void setLocalEuler(Vec3 degrees) { localRotation_ = Quat::fromEuler(degrees); }
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 euler() const { return rotation().toEuler(); }
  void setEuler(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 lossyScale() const;  // product of the scales up the chain
  Affine localToWorld() const;

  // Components. get<T>() answers the first live component of type T.
  template <class T>
  T* get() const;
  template <class T>
  std::vector<T*> getAll() const;
  template <class T>
  T* getInChildren() const;  // this object first, then depth first
  template <class T>
  T& add();
  Component* add(std::string_view typeName);  // null for an unknown type
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every behaviour of this object that offers
  // it; writes a warning when none does.
  void invoke(std::string_view operation, std::optional<int> arg = std::nullopt);
  bool offers(std::string_view operation) const;

  // Keeps this root object through scene loads.
  void keepAcrossLoads();
  bool keptAcrossLoads() const { return kept_; }

 private:
  friend class Engine;
  friend class SceneBuilder;
  friend class Copier;
  explicit Object(Engine& engine, std::string name);
  // The active-in-hierarchy state is kept until this object or one above it
  // changes; a kept state implies the ones above are kept too.
  bool activeUpward() const;
  void forgetActive();
  Component* attach(std::unique_ptr<Component> c);
  void activate(bool becameActive);  // lifecycle calls for the whole subtree

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool kept_ = false;
  bool inScene_ = false;  // roots only: false for templates and trees being built
  bool destroyQueued_ = false;
  mutable bool activeKnown_ = false;
  mutable bool activeUpward_ = false;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

template <class T>
T* Object::get() const {
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = componentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getAll() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = componentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::getInChildren() const {
  if (T* t = get<T>()) return t;
  for (auto& child : children_)
    if (child->alive())
      if (T* t = child->getInChildren<T>()) return t;
  return nullptr;
}

template <class T>
Component* ComponentRef<T>::pick(const Object& holder) const {
  return holder.get<T>();
}

}  // namespace engine
