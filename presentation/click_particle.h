// A small burst and a click on every tap anywhere on the screen, in every
// scene: the tap effect lives for the rest of the process once made.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace game {

class Click_Particle_Script : public engine::Behaviour {
 public:
  float mousex = 0, mousey = 0;  // screen pixels of the last tap (the 1920 x 1080 reference)
  engine::Vec2 mouseposition{};  // world position of the last tap

  void observe(engine::FieldVisitor& v) override;
  void awake() override;
  void start() override;
  void update() override;

 private:
  bool kept_ = false;
  // The scene (by the count of scenes started) last told what it lacks.
  std::optional<std::uint64_t> warnedIn_;
};

}  // namespace game
