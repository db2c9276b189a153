// Text as textures, with SDL2_ttf and the DejaVu Sans font, cached by text,
// pixel size, colour and wrap width.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/math.h"
#include "platform/render/texture_cache.h"

struct _TTF_Font;

namespace engine {

// Where the font is: $BIRYANI_FONT, then the usual Debian and Android
// places. Empty when none exists.
std::string findFontFile();
// The message to show when findFontFile() found nothing.
std::string missingFontMessage();

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Empty when the font opened; otherwise why not (then nothing is drawn).
  const std::string& error() const { return error_; }

  // The text rendered with lines pixelSize high; wrapWidth > 0 breaks lines to fit it,
  // each line aligned by align (-1 left, 0 centre, 1 right). Null for empty
  // text or when the font is missing.
  const Texture* get(std::string_view text, int pixelSize, Color color, int wrapWidth = 0, int align = -1);
  // The size the text would take, without making a texture.
  TextureCache::Size measure(std::string_view text, int pixelSize);

  void endFrame();

 private:
  _TTF_Font* font(int lineHeight);
  struct Entry {
    Texture texture;
    std::int64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, std::uint32_t, int, int>;

  SDL_Renderer* renderer_;
  std::string path_, error_;
  std::map<int, _TTF_Font*> fonts_;
  std::map<Key, Entry> texts_;
  std::int64_t frame_ = 0;
  float lineFactor_ = 0;  // line height per point of size
};

// Draws text inside a box of output pixels: align -1 (left or top), 0
// (centre) or 1 (right or bottom) on each axis. Lines too long for the box
// wrap; what still overflows is clipped by the caller's clip rect.
void paintText(SDL_Renderer* r, TextCache& cache, std::string_view text, int pixelSize, Color color, float x,
               float y, float w, float h, int alignX, int alignY);

}  // namespace engine
