// The base of every engine component (sprite renderer, collider, ...) and of
// the game's behaviours. The engine calls the lifecycle hooks below; a
// component overrides the ones it needs.
#pragma once

#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Engine;
class Object;
struct TypeInfo;

// A 2D contact as behaviours see it: the other collider and its object.
struct Contact2D {
  Component* otherCollider = nullptr;
  Object* other = nullptr;
  Vec2 point{};
};

class Component : public Tracked {
 public:
  ~Component() override = default;

  Object& object() const { return *object_; }
  Engine& engine() const;
  const TypeInfo& type() const { return *type_; }
  const TypeInfo* typeInfo() const { return type_; }  // null only while being made
  std::string_view typeName() const;

  // Behaviours and engine components alike can be switched off; a disabled
  // component gets no frame calls and takes part in nothing.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Designer fields (see fields.h).
  virtual void fields(FieldVisitor&) {}
  // What tools may observe: the fields and any derived state (bounds,
  // whether a sound plays, ...). Values visited here are only read.
  virtual void observe(FieldVisitor& v) { fields(v); }
  // After the scene loader filled the fields: a message naming the bad field,
  // or empty when all is well.
  struct FieldError {
    std::string field, message;
  };
  virtual FieldError checkFields() const { return {}; }

  // Lifecycle, in the order the engine calls it.
  virtual void awake() {}  // once, when first active in the scene
  virtual void onEnable() {}
  virtual void start() {}  // before the first update, once enabled
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationQuit() {}

  // Pointer on this object's collider: down over it, every held frame, up anywhere.
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}

  // 2D contacts that began during the last physics step.
  virtual void onTriggerEnter2D(const Contact2D&) {}
  virtual void onCollisionEnter2D(const Contact2D&) {}

  virtual bool isBehaviour() const { return false; }

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Engine;
  friend class Copier;
  friend class SceneBuilder;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
};

template <class T>
bool ComponentRef<T>::set(Component* c) {
  if (c == nullptr) {
    ref_ = nullptr;
    return true;
  }
  T* typed = dynamic_cast<T*>(c);
  if (!typed) return false;
  ref_ = typed;
  return true;
}

}  // namespace engine
