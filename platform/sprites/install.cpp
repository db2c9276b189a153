#include "platform/sprites/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/sprite_mask.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/sprites/sprites.h"
#include "platform/sprites/toolkit_sprite.h"

namespace engine {

void installSprites(Engine& engine) {
  engine.registry().add<SpriteRenderer>("SpriteRenderer");
  engine.registry().add<ToolkitSprite>("ToolkitSprite");
  engine.registry().add<SpriteAnimator>("SpriteAnimator");
  engine.registry().add<SpriteMask>("SpriteMask");
  engine.addSystem<Sprites>(engine);
}

void installSpritesCommands(Driver& driver) {
  // A click on an object with a sprite lands in the middle of the picture,
  // which need not be at the object's origin.
  driver.setCentreFinder([](const Object& o) {
    std::optional<Bounds2D> box = spriteBounds(o);
    if (!box) return o.position();
    Vec2 c = box->centre();
    return Vec3{c.x, c.y, o.position().z};
  });
}

}  // namespace engine
