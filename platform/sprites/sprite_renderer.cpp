/*
 * Resolves its sprite reference through the catalogue on demand and keeps the result until the
 * field changes.
 */
#include "platform/sprites/sprite_renderer.h"

#include "platform/sprites/sprites.h"

namespace engine {

const SpriteImage* SpriteRenderer::image() const {
  if (sprite.empty()) return nullptr;
  // A null result is not kept as final: the catalogue is asked again on the next call. Keeping the
  // pointer relies on the catalogue's entries staying in place.
  if (resolvedFor_ != sprite.path || !resolved_) {
    SpriteCatalog* c = catalog();
    resolved_ = c ? c->image(sprite.path) : nullptr;
    resolvedFor_ = sprite.path;
  }
  return resolved_;
}

void SpriteRenderer::fields(FieldVisitor& v) {
  v("sprite", sprite);
  baseFields(v);
}

void SpriteRenderer::observe(FieldVisitor& v) {
  fields(v);
  observeBounds(v);
}

Component::FieldError SpriteRenderer::checkFields() const {
  if (sprite.empty()) return {};
  std::string error = spriteError(engine(), sprite);
  if (!error.empty()) return {"sprite", error};
  return {};
}

}  // namespace engine
