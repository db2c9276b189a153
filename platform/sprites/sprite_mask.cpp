/*
 * Places a mask's picture in the world the way SpriteBase does for sprites, but as a separate
 * component without flips or tint. image() asks the catalogue, localRect() applies the pivot and
 * bounds() adds the object's transform; each gives nothing when the step before it does.
 */
#include "platform/sprites/sprite_mask.h"

#include "platform/core/engine.h"
#include "platform/sprites/sprites.h"

namespace engine {

void SpriteMask::fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("pivot", pivot);
}

void SpriteMask::observe(FieldVisitor& v) {
  fields(v);
  std::optional<Bounds2D> box = bounds();
  bool has = box.has_value();
  v("hasBounds", has);
  if (!box) return;
  v("boundsMin", box->min);
  v("boundsMax", box->max);
}

// An empty reference is an error here, though a SpriteRenderer accepts one.
Component::FieldError SpriteMask::checkFields() const {
  if (sprite.empty()) return {"sprite", "a sprite mask needs a picture for its shape"};
  std::string error = spriteError(engine(), sprite);
  if (!error.empty()) return {"sprite", error};
  return {};
}

// Asks on each call, so a changed field takes effect at once; the catalogue answers repeats from
// memory.
const SpriteImage* SpriteMask::image() const {
  Sprites* sprites = engine().system<Sprites>();
  return sprites && !sprite.empty() ? sprites->catalog().image(sprite.path) : nullptr;
}

std::optional<Bounds2D> SpriteMask::localRect() const {
  const SpriteImage* picture = image();
  if (!picture) return std::nullopt;
  Vec2 size = picture->worldSize();
  return Bounds2D{{-pivot.x * size.x, -pivot.y * size.y}, {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
}

std::optional<Bounds2D> SpriteMask::bounds() const {
  if (!isActiveAndEnabled()) return std::nullopt;
  std::optional<Bounds2D> local = localRect();
  if (!local) return std::nullopt;
  return worldBox(object(), *local);
}

}  // namespace engine
