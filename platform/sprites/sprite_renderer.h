// Draws one sprite file (or one frame of a collection) at its object.
#pragma once

#include "platform/sprites/sprite_base.h"

namespace engine {

class SpriteRenderer : public SpriteBase {
 public:
  SpriteRef sprite;  // "art/pan.svg" or "sprites/pan.json#mix3"; empty draws nothing

  const SpriteImage* image() const override;

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;

 private:
  // The last resolved reference: the field may be set at any time.
  mutable std::string resolvedFor_;
  mutable const SpriteImage* resolved_ = nullptr;
};

}  // namespace engine
