// What the sprite renderer and the toolkit sprite share: tint, sorting
// order, flips, pivot, and the world-space box of the picture they show.
// The windowed renderer draws any SpriteBase; headless code reads bounds.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/sprites/sprite_catalog.h"

namespace engine {

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 min, max;
  Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
  Vec2 size() const { return {max.x - min.x, max.y - min.y}; }
  // Strictly inside: a point on the edge is outside.
  bool contains(Vec2 p) const { return p.x > min.x && p.y > min.y && p.x < max.x && p.y < max.y; }
};

class SpriteBase : public Component {
 public:
  Color color;    // tint, multiplied into the picture
  int order = 0;  // sorting order: higher draws later, on top
  bool flipX = false, flipY = false;
  Vec2 pivot{0.5f, 0.5f};  // where the object's origin sits in the picture: 0..1 from its bottom-left
  // Drawn after the UI canvas, over it (a modal panel); a press that lands on
  // such an object's collider is then the scene's, not the UI's.
  bool overCanvas = false;
  // Whether sprite masks cut their shapes out of this picture (sprite_mask.h).
  enum MaskInteraction { NoMask = 0, VisibleOutsideMask = 1 };
  int maskInteraction = NoMask;

  // The picture shown now; null when none.
  virtual const SpriteImage* image() const = 0;

  // The picture's rectangle around the object's origin, in world units at
  // scale 1, before the object's transform; flips mirror it about the pivot.
  std::optional<Bounds2D> localRect() const;
  // The rectangle through the object's world transform, as an axis-aligned
  // box; none while disabled, inactive or showing nothing.
  std::optional<Bounds2D> bounds() const;

 protected:
  void baseFields(FieldVisitor& v);  // color, order, flipX, flipY, pivot, overCanvas, maskInteraction
  void observeBounds(FieldVisitor& v) const;  // hasBounds, and boundsMin / boundsMax when it has them
  SpriteCatalog* catalog() const;             // null in an engine without the sprites module
};

// A local rectangle of the object through its world transform, as an axis-aligned box.
Bounds2D worldBox(const Object& object, const Bounds2D& local);

// The world box of the object's first sprite renderer or toolkit sprite.
std::optional<Bounds2D> spriteBounds(const Object& object);

}  // namespace engine
