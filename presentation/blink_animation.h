// Flips a sprite through a list of pictures at a fixed pace, once or in a
// loop (blinking eyes, a glint), and can play the pictures backwards on
// another object's sprite.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BlinkAnimation : public engine::Behaviour {
 public:
  std::vector<engine::SpriteRef> animArray;  // the frames, in playing order
  float time = 0.5f;                         // seconds to wait before each frame
  bool loop = false;                         // start over after the last frame
  std::string repeatTarget;                  // the object repeatAnimation() plays backwards on

  static void describe(engine::TypeBuilder<BlinkAnimation>& t);
  void fields(engine::FieldVisitor& v) override;
  FieldError checkFields() const override;
  void start() override;

  // Plays the frames from the last to the first on the sprite renderer of
  // the object named (once; several may run at once).
  void repeatAnimation(const std::string& name);
  void repeatAnimation();  // on repeatTarget, for designer bindings

 private:
  engine::Sequence Forward(engine::Ref<engine::SpriteRenderer> own);
  engine::Sequence Backward(engine::Ref<engine::SpriteRenderer> target,
                            std::vector<engine::SpriteRef> frames);
  std::string who() const;
};

}  // namespace game
