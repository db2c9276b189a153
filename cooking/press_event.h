// An event without arguments: callbacks added by code, raised in the order
// they were added. Raising one with no callbacks does nothing.
#pragma once

#include <functional>
#include <vector>

namespace game {

class PressEvent {
 public:
  using Callback = std::function<void()>;

  void add(Callback callback) { callbacks_.push_back(std::move(callback)); }
  bool empty() const { return callbacks_.empty(); }
  void raise() const {
    for (const Callback& c : callbacks_) c();
  }

 private:
  std::vector<Callback> callbacks_;
};

}  // namespace game
