// Copies an object tree: names, tags, layers, transforms, components and
// their designer fields. References that point inside the copied tree are
// pointed at the copies; references outside it are kept.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class Engine;

class Copier {
 public:
  explicit Copier(Engine& engine) : engine_(engine) {}
  // The copy is not in the scene yet: the engine places and starts it.
  std::unique_ptr<Object> copy(const Object& original);

  struct PendingObjectRef {
    ObjectRef* field;
    Object* source;
  };
  struct PendingComponentRef {
    ComponentRefBase* field;
    Component* source;
  };

 private:
  std::unique_ptr<Object> cloneTree(const Object& src);

  Engine& engine_;
  std::map<const Object*, Object*> objects_;
  std::map<const Component*, Component*> components_;
  std::vector<PendingObjectRef> objectRefs_;
  std::vector<PendingComponentRef> componentRefs_;
};

// Copies the designer fields of one component into another of its type.
void copyFields(Component& from, Component& to, std::vector<Copier::PendingObjectRef>* objectRefs,
                std::vector<Copier::PendingComponentRef>* componentRefs);

}  // namespace engine
