/*
 * Keeps the object tree: parents own their children, the engine owns the roots, and world poses
 * are worked out from local ones up the parent chain on each call. The active state is cached and
 * has to be forgotten when an object's own flag or its place in the tree changes. setActive() and
 * setParent() compare the state before and after such a change, and only a difference sends awake,
 * enable and disable calls down the tree through activate().
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Object::~Object() = default;

// alive() stays outside the cached value, so an object that is no longer alive reads as inactive
// without forgetActive().
bool Object::activeInHierarchy() const { return activeUpward() && alive(); }

bool Object::activeUpward() const {
  if (!activeKnown_) {
    activeUpward_ = active_ && (parent_ ? parent_->activeUpward() : inScene_);
    activeKnown_ = true;
  }
  return activeUpward_;
}

void Object::forgetActive() {
  // A child can be known below an unknown parent only if its own active_ is false; activeUpward()
  // stops at that flag, so its cached false holds whatever the parent does.
  if (!activeKnown_) return;  // nothing below can be kept either
  activeKnown_ = false;
  for (auto& child : children_) child->forgetActive();
}

void Object::setActive(bool active) {
  if (active_ == active) return;
  bool before = activeInHierarchy();
  active_ = active;
  forgetActive();
  bool after = activeInHierarchy();
  // Under an inactive parent both values are false: only the flag changes, and the calls come when
  // the parent is activated.
  if (before != after) activate(after);
}

void Object::activate(bool becameActive) {
  // Awake and enable top-down; disable top-down too, as the tree is walked.
  // A component added by an awake gets its own calls when it is attached,
  // so only the ones here at the start are walked (by index: the list grows).
  std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i].get();
    if (!c->alive()) continue;
    engine_->frameListChanged(*c);
    if (becameActive) {
      if (!c->awakened_) {
        c->awakened_ = true;
        c->awake();
      }
      // Tested again after awake(), which may have disabled or destroyed the component.
      // enabledCalled_ pairs the calls: onDisable() runs only after an onEnable().
      if (c->enabled_ && !c->enabledCalled_ && c->alive()) {
        c->enabledCalled_ = true;
        c->onEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Object& child = *children_[i];
    // A child switched off by its own flag was inactive before and stays so; its subtree gets no
    // calls.
    if (child.active_ && child.alive()) child.activate(becameActive);
  }
}

Object* Object::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->alive() && c->name_ == name) return c.get();
  return nullptr;
}

std::size_t Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void Object::setParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose is read while parent_ is still the old parent, since all three getters go
  // through it.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = activeInHierarchy();
  const Object* oldRoot = this;
  while (oldRoot->parent_) oldRoot = oldRoot->parent_;
  bool inScene = oldRoot->inScene_;

  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  // self owns the object between the two lists; erasing the entry without it would destroy the
  // object.
  std::unique_ptr<Object> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  // activeUpward() reads inScene_ only on a root, so a child that becomes one takes over its old
  // root's flag.
  if (!parent) inScene_ = inScene;
  auto& to = parent ? parent->children_ : engine_->roots_;
  to.push_back(std::move(self));
  forgetActive();
  engine_->treeChanged();  // its components now come later in scene order

  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    // Undoes the product in lossyScale(): world scale 6 under a parent scale of 3 gives local 2.
    // Under a parent scale of 0 the world value itself is kept.
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  bool nowActive = activeInHierarchy();
  // A move between two active parents leaves both values true, so components see no disable and
  // enable.
  if (wasActive != nowActive) activate(nowActive);
}

Affine Object::localToWorld() const {
  Affine local = Affine::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Object::position() const {
  // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return parent_ ? parent_->localToWorld().point(localPosition_) : localPosition_;
}

void Object::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->localToWorld().inverse().point(world) : world;
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Object::setRotation(Quat world) {
  // With both turns about z, a parent at 30 degrees and a world angle of 90 give a local angle of
  // 60.
  localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
}

Vec3 Object::lossyScale() const { return parent_ ? scaled(parent_->lossyScale(), localScale_) : localScale_; }

Component* Object::add(std::string_view typeName) {
  const TypeInfo* info = engine_->registry().find(typeName);
  if (!info) return nullptr;
  std::unique_ptr<Component> c = info->create();
  c->type_ = info;
  return attach(std::move(c));
}

Component* Object::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine_->componentsChanged(*raw);
  // In an inactive object the component is only stored; activate() makes these calls later.
  // dispatch() holds back destroys that awake() asks for until onEnable() has had its turn.
  if (activeInHierarchy()) {
    engine_->dispatch([&] {
      raw->awakened_ = true;
      raw->awake();
      if (raw->alive() && raw->enabled_) {
        raw->enabledCalled_ = true;
        raw->onEnable();
      }
    });
  }
  return raw;
}

bool Object::offers(std::string_view operation) const {
  for (auto& c : components_)
    if (c->alive() && c->type().operation(operation)) return true;
  return false;
}

void Object::invoke(std::string_view operation, std::optional<int> arg) {
  // Take the list first: an operation may add components to this object.
  std::vector<Component*> targets;
  for (auto& c : components_)
    if (c->alive() && c->type().operation(operation)) targets.push_back(c.get());
  if (targets.empty()) {
    engine_->log().warning("no operation \"" + std::string(operation) + "\" on object \"" + name_ + "\"");
    return;
  }
  // An operation is a handler: destroys it asks for wait until it has returned.
  engine_->dispatch([&] {
    for (Component* c : targets)
      if (c->alive()) (*c->type().operation(operation))(*c, arg);
  });
}

void Object::keepAcrossLoads() {
  if (parent_) {
    // Only whole trees survive a load: keep the root that holds this.
    Object* root = this;
    while (root->parent_) root = root->parent_;
    root->kept_ = true;
    return;
  }
  kept_ = true;
}

}  // namespace engine
