// Cuts the shapes of the scene's sprite masks out of the sprites that opt
// in (maskInteraction "visibleOutsideMask"): where a mask's picture is
// opaque, the sprite turns transparent and what lies behind it shows. The
// cut is done on the raster, once for each new set of masks over a sprite,
// so it looks the same on every SDL renderer, the software one included.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture_cache.h"
#include "platform/sprites/sprite_base.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Engine;
class SpriteMask;

class SpriteMasks {
 public:
  SpriteMasks(SDL_Renderer* renderer, TextureCache& textures) : renderer_(renderer), textures_(textures) {}
  ~SpriteMasks();
  SpriteMasks(const SpriteMasks&) = delete;
  SpriteMasks& operator=(const SpriteMasks&) = delete;

  // Collects the masks of this frame (and lets go of cut pictures unused since the last).
  void beginFrame(const Engine& engine);
  // The sprite's picture at width x height pixels with the masks over it cut
  // out; null when no mask touches it (draw the plain picture).
  const Texture* cut(const SpriteBase& sprite, const SpriteImage& picture, const Bounds2D& localRect,
                     int width, int height);

 private:
  struct Mask {
    std::string file;
    Bounds2D rect;     // local, before its transform
    Affine toLocal;    // world to the mask's local space
    Bounds2D world;    // its box in the world
    std::string code;  // what it is and where, for telling when a cut is stale
  };
  struct Cut {
    std::string code;
    Texture texture;
    std::int64_t usedIn = 0;
  };
  SDL_Surface* maskRaster(const Mask& mask, int width, int height);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  std::vector<Mask> masks_;
  std::map<const SpriteBase*, Cut> cuts_;
  std::map<std::tuple<std::string, int, int>, SDL_Surface*> rasters_;
  std::int64_t frame_ = 0;
};

}  // namespace engine
