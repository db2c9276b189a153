// Liveness for objects and components, and weak references to them.
//
// The engine frees an object only at safe points, but behaviours may keep a
// pointer for many frames. A Ref answers null once its target is gone instead
// of dangling, like a checked handle.
#pragma once

#include <memory>

namespace engine {

class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { markDead(); }

  // False once destroyed (even while the memory is still held for a frame).
  bool alive() const { return !dead_; }

  // Shared flag that turns false when this goes away; made on first use so
  // that objects nobody refers to pay nothing.
  std::shared_ptr<const bool> liveToken() const {
    if (!token_) token_ = std::make_shared<bool>(!dead_);
    return token_;
  }

 protected:
  void markDead() {
    dead_ = true;
    if (token_) *token_ = false;
  }

 private:
  bool dead_ = false;
  mutable std::shared_ptr<bool> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), live_(target ? target->liveToken() : nullptr) {}

  T* get() const { return live_ && *live_ ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const bool> live_;
};

}  // namespace engine
