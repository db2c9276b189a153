// Draws the current frame of an engine with an SDL renderer (a window's, or
// a software one over an off-screen picture): the camera's background,
// the scene's sprites, lines and particles in sorting order, the UI canvas
// on top, the sprites and particles that opt to draw over the canvas
// (overCanvas), then the house adverts.
//
// The game sees the 1920 x 1080 reference screen; the output may be any
// size and is letterboxed to 16:9.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/render/advert_overlay.h"
#include "platform/render/letterbox.h"
#include "platform/render/sprite_masks.h"
#include "platform/render/text_cache.h"
#include "platform/render/texture_cache.h"
#include "platform/render/turned_cache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Engine;
class Object;
class Component;
class SpriteBase;
class LineRenderer;
class ParticleEmitter;
struct View;
struct SpriteImage;
struct Placement;

class Renderer {
 public:
  Renderer(SDL_Renderer* target, Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Why text cannot be drawn (the font is missing), or empty.
  const std::string& error() const { return text_.error(); }

  // Draws the whole output; the caller presents it.
  void draw();
  // One line of text in the top-left corner of the game area, over all.
  void drawCornerText(std::string_view text);

  const Letterbox& letterbox() const { return box_; }
  struct Stats {
    int drawn = 0;    // pictures, lines and quads sent to SDL
    int skipped = 0;  // outside the screen
  };
  const Stats& stats() const { return stats_; }

  TextureCache& textures() { return textures_; }
  const TurnedCache& turned() const { return turned_; }
  TextCache& texts() { return text_; }
  AdvertOverlay& adverts() { return adverts_; }

 private:
  struct Item;
  void beginFrame();
  void collectScene();
  void drawItem(const Item& item, const View& view);
  void drawSprite(SpriteBase& sprite, const View& view);
  void drawLine(const LineRenderer& line, const View& view);
  void drawParticles(const ParticleEmitter& emitter, const View& view);
  void drawCanvas();
  void paintBackground();
  bool hidesGameArea(const Texture& t, const Placement& p, Color tint) const;
  SDL_Texture* dotTexture();
  const SpriteImage* spriteImage(const SpriteRef& ref) const;
  const Texture* textureOf(const SpriteRef& ref, int width, int height);  // null when unknown or unreadable

  SDL_Renderer* target_;
  Engine& engine_;
  TextureCache textures_;
  TurnedCache turned_;
  TextCache text_;
  Letterbox box_;
  int outputWidth_ = 0, outputHeight_ = 0;
  AdvertOverlay adverts_;
  SpriteMasks masks_;
  Stats stats_;
  std::vector<Item> items_;
  std::vector<Vec2> points_;
  std::vector<float> widths_;
  std::vector<Color> colors_;
  SDL_Texture* dot_ = nullptr;
  Color background_{};
  bool backgroundPending_ = false;
  std::uint64_t drawnSceneLoads_ = 0;
};

}  // namespace engine
