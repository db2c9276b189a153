/*
 * Works out where a sprite's picture lies, first as a rectangle around the object's origin, then
 * as an axis-aligned box in the world. bounds() chains localRect() and worldBox(), and an empty
 * optional passes through when there is nothing to show.
 */
#include "platform/sprites/sprite_base.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/sprites/sprites.h"

namespace engine {

namespace {

// Listed in the order of the MaskInteraction values, as the field is an int named through this
// table.
constexpr std::string_view kMaskInteractions[] = {"none", "visibleOutsideMask"};

}  // namespace

// A picture of 108 by 216 pixels is 1 by 2 units. With pivot.x 0.25 it spans x from -0.25 to 0.75;
// flipX turns the pivot into 0.75, giving -0.75 to 0.25.
std::optional<Bounds2D> SpriteBase::localRect() const {
  const SpriteImage* picture = image();
  if (!picture) return std::nullopt;
  Vec2 size = picture->worldSize();
  Vec2 pivot = this->pivot;
  if (flipX) pivot.x = 1 - pivot.x;
  if (flipY) pivot.y = 1 - pivot.y;
  return Bounds2D{{-pivot.x * size.x, -pivot.y * size.y}, {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
}

std::optional<Bounds2D> SpriteBase::bounds() const {
  if (!isActiveAndEnabled()) return std::nullopt;
  std::optional<Bounds2D> local = localRect();
  if (!local) return std::nullopt;
  return worldBox(object(), *local);
}

// Takes all four corners because of rotation: a unit square centred on the origin and turned 45
// degrees has its min and max corners on one vertical line, while the other two give the true
// width of about 1.41.
Bounds2D worldBox(const Object& object, const Bounds2D& local) {
  Affine world = object.localToWorld();
  const Vec2 corners[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
  Bounds2D box;
  for (int i = 0; i < 4; ++i) {
    Vec3 p = world.point({corners[i].x, corners[i].y, 0});
    if (i == 0) box = {{p.x, p.y}, {p.x, p.y}};
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

void SpriteBase::baseFields(FieldVisitor& v) {
  v("color", color);
  v("order", order);
  v("flipX", flipX);
  v("flipY", flipY);
  v("pivot", pivot);
  v("overCanvas", overCanvas);
  v("maskInteraction", maskInteraction, kMaskInteractions);
}

void SpriteBase::observeBounds(FieldVisitor& v) const {
  std::optional<Bounds2D> box = bounds();
  bool has = box.has_value();
  v("hasBounds", has);
  if (!box) return;
  v("boundsMin", box->min);
  v("boundsMax", box->max);
}

SpriteCatalog* SpriteBase::catalog() const {
  Sprites* sprites = engine().system<Sprites>();
  return sprites ? &sprites->catalog() : nullptr;
}

std::optional<Bounds2D> spriteBounds(const Object& object) {
  SpriteBase* sprite = object.get<SpriteBase>();
  return sprite ? sprite->bounds() : std::nullopt;
}

}  // namespace engine
