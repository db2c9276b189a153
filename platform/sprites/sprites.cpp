/*
 * Keeps the enabled sprite animators in a list of Refs and, on each animate(), drops the emptied
 * ones and advances the rest by the clock time since the last call. spriteError asks the same
 * catalogue why an image can't be had.
 */
#include "platform/sprites/sprites.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/sprites/sprite_animator.h"

namespace engine {

Sprites::Sprites(Engine& engine) : engine_(engine), catalog_(engine.settings().scenesDir, &engine.log()) {}

void Sprites::join(SpriteAnimator& animator) {
  for (auto& a : animators_)
    if (a.get() == &animator) return;
  animators_.emplace_back(&animator);
}

void Sprites::leave(SpriteAnimator& animator) {
  std::erase_if(animators_, [&](const Ref<SpriteAnimator>& a) { return a.get() == &animator || !a; });
}

void Sprites::animate() {
  std::erase_if(animators_, [](const Ref<SpriteAnimator>& a) { return !a; });
  // advance() can lead to join() or leave(), which would upset a loop over animators_ itself.
  running_ = animators_;
  // The frame time from the double clock: summed float deltas would drift.
  const Clock& clock = engine_.clock();
  double dt = clock.time() - lastTime_;
  lastTime_ = clock.time();
  for (auto& a : running_)
    if (SpriteAnimator* animator = a.get(); animator && animator->isActiveAndEnabled())
      animator->advance(dt, clock.frame());
  running_.clear();
}

std::string spriteError(Engine& engine, const SpriteRef& sprite) {
  if (sprite.empty()) return "no sprite given";
  Sprites* sprites = engine.system<Sprites>();
  std::string error;
  // Without a Sprites system there is nothing to ask, so no error is given.
  if (sprites && !sprites->catalog().image(sprite.path, &error)) return error;
  return {};
}

}  // namespace engine
