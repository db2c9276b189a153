// A sprite mask: the opaque part of its picture, placed by its object's
// transform, is cut out of every sprite that opts in (a SpriteBase with
// maskInteraction "visibleOutsideMask"), so what lies behind shows through.
// It draws nothing itself. Headless runs know its shape from the picture's
// size; the windowed renderer does the cutting (platform/render/sprite_masks.h).
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/sprites/sprite_base.h"

namespace engine {

class SpriteMask : public Component {
 public:
  SpriteRef sprite;  // its alpha is the shape
  Vec2 pivot{0.5f, 0.5f};

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;

  const SpriteImage* image() const;
  // The picture's rectangle around the object's origin, before the transform.
  std::optional<Bounds2D> localRect() const;
  // Through the world transform, as an axis-aligned box; none while off.
  std::optional<Bounds2D> bounds() const;
};

}  // namespace engine
