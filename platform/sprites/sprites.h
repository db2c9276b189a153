// The sprites module in the frame: owns the sprite catalogue of the scenes
// folder and advances the sprite animators in the animate stage (after
// sequences and delayed calls, before tweens).
#pragma once

#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/sprites/sprite_catalog.h"

namespace engine {

class Engine;
class SpriteAnimator;

class Sprites : public System {
 public:
  explicit Sprites(Engine& engine);

  SpriteCatalog& catalog() { return catalog_; }

  // Animators join while enabled and active.
  void join(SpriteAnimator& animator);
  void leave(SpriteAnimator& animator);

  void animate() override;

 private:
  Engine& engine_;
  SpriteCatalog catalog_;
  std::vector<Ref<SpriteAnimator>> animators_;
  std::vector<Ref<SpriteAnimator>> running_;
  double lastTime_ = 0;  // this frame's copy: events may enable or disable animators
};

// Why a sprite reference shows nothing, or empty when it shows a picture:
// for the checkFields() of components with sprite fields of their own.
std::string spriteError(Engine& engine, const SpriteRef& sprite);

}  // namespace engine
