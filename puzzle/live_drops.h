// How many drops a level holds. Each drop counts itself while it lives; a
// level holds at most cap() of them, so a tap that would pour more closes
// instead, and the first such tap of the level says so in one warning.
#pragma once

#include <string_view>

#include "platform/core/system.h"

namespace engine {
class Engine;
}

namespace game {

class LiveDrops : public engine::System {
 public:
  static constexpr int kCap = 2000;

  int count() const { return count_; }
  int cap() const { return cap_; }
  void setCap(int cap) { cap_ = cap; }  // benchmarks pour more than a level may
  bool full() const { return count_ >= cap_; }

  void added() { ++count_; }
  void removed() { --count_; }
  // True the first time in a scene: the caller writes the warning.
  bool firstOverflow() { return !warned_ && (warned_ = true); }

  void sceneStarted() override { warned_ = false; }

  // The engine's counter, added when missing.
  static LiveDrops& of(engine::Engine& engine);

 private:
  int count_ = 0;
  int cap_ = kCap;
  bool warned_ = false;
};

}  // namespace game
