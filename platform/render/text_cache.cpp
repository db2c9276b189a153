/*
 * Turns strings into textures and draws them inside boxes. Drawing measures the text, decides
 * whether it must wrap, then takes a texture from the cache, which renders on a miss with a font
 * opened on first use for that size. The first font error is kept, and from then on no new text
 * can be measured or rendered. Each use stamps an entry with the frame counter that endFrame
 * advances, so a returned texture pointer must not be held across endFrame, which may free it.
 */
#include "platform/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/paint.h"

namespace engine {

namespace {

constexpr const char* kFontPlaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "fonts/DejaVuSans.ttf",  // Android: packaged under assets/
};

// Texts not drawn for this many frames are freed, once there are many.
constexpr std::size_t kManyTexts = 512;
constexpr std::int64_t kKeepFrames = 120;

bool readable(const char* path) {
  // SDL_RWFromFile also reads Android assets, where the file system cannot.
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

// Clamps and rounds each channel, red in the top byte: (1, 0.5, 0, 1) gives 0xff8000ff. Colours
// that round alike share a cached texture.
std::uint32_t pack(Color c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

}  // namespace

std::string findFontFile() {
  // A variable that is empty or names an unreadable file falls through to the list.
  if (const char* env = std::getenv("BIRYANI_FONT"); env && *env && readable(env)) return env;
  for (const char* place : kFontPlaces)
    if (readable(place)) return place;
  return {};
}

std::string missingFontMessage() {
  std::string places;
  for (const char* place : kFontPlaces) places += std::string(places.empty() ? "" : ", ") + place;
  return "the text font DejaVuSans.ttf was not found (looked in $BIRYANI_FONT, " + places +
         "); install it with: apt-get install fonts-dejavu-core";
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  path_ = findFontFile();
  if (path_.empty()) {
    error_ = missingFontMessage();
  } else if (!TTF_WasInit() && TTF_Init() != 0) {
    error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
  }
}

TextCache::~TextCache() {
  // The textures belong to the renderer, so the cache must be destroyed before it.
  for (auto& [key, e] : texts_) SDL_DestroyTexture(e.texture.texture);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

// Opens each size once and keeps it until destruction. With a factor of 1.16, a line height of 29
// opens the font at size 25.
TTF_Font* TextCache::font(int lineHeight) {
  if (!error_.empty()) return nullptr;
  // Callers speak of line heights; the font opens by point size. DejaVu's
  // line is about 1.16 em: measure it once.
  if (lineFactor_ == 0) {
    TTF_Font* probe = TTF_OpenFont(path_.c_str(), 100);
    if (!probe) {
      error_ = "cannot open the font " + path_ + ": " + TTF_GetError();
      return nullptr;
    }
    // The lower bound keeps the division below away from zero and marks the factor as measured.
    lineFactor_ = std::max(0.5f, TTF_FontHeight(probe) / 100.f);
    TTF_CloseFont(probe);
  }
  int pixelSize = std::clamp(static_cast<int>(std::lround(lineHeight / lineFactor_)), 1, 1000);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
  if (!f) {
    // This also shuts off sizes that opened earlier, since error_ is tested first.
    error_ = "cannot open the font " + path_ + ": " + TTF_GetError();
    return nullptr;
  }
  fonts_[pixelSize] = f;
  return f;
}

// Measures one unwrapped line, and gives zero by zero for empty text or without a font. The copy
// supplies the terminating NUL that a string_view may lack.
TextureCache::Size TextCache::measure(std::string_view text, int pixelSize) {
  TTF_Font* f = font(pixelSize);
  int w = 0, h = 0;
  if (f && !text.empty()) TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
  return {w, h};
}

const Texture* TextCache::get(std::string_view text, int pixelSize, Color color, int wrapWidth, int align) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  wrapWidth = std::max(wrapWidth, 0);
  // Alignment changes nothing in unwrapped text, so it is stored as -1 there and differently
  // aligned callers share one texture.
  Key key{std::string(text), pixelSize, pack(color), wrapWidth, wrapWidth > 0 ? align : -1};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // Unpacked from the key, so the pixels match the rounded colour they are filed under.
    SDL_Color c{static_cast<Uint8>(std::get<2>(key) >> 24), static_cast<Uint8>(std::get<2>(key) >> 16),
                static_cast<Uint8>(std::get<2>(key) >> 8), static_cast<Uint8>(std::get<2>(key))};
    // The alignment is state of the font, which other texts of this size share, so it is set
    // before each wrapped render.
    if (wrapWidth > 0)
      TTF_SetFontWrappedAlign(f, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                 : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, std::get<0>(key).c_str(), c,
                                                                    static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(f, std::get<0>(key).c_str(), c);
    if (!s) return nullptr;
    Entry e;
    e.texture.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.texture.width = s->w;
    e.texture.height = s->h;
    SDL_FreeSurface(s);
    if (!e.texture.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture.texture, SDL_BLENDMODE_BLEND);
    // Map nodes do not move, so pointers handed out earlier survive this insertion.
    it = texts_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return &it->second.texture;
}

void TextCache::endFrame() {
  ++frame_;
  if (texts_.size() <= kManyTexts) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // Text last drawn in frame 10 goes when the counter reaches 131, provided the cache is still
    // over its limit.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine

namespace engine {

void paintText(SDL_Renderer* r, TextCache& cache, std::string_view text, int pixelSize, Color color, float x,
               float y, float w, float h, int alignX, int alignY) {
  if (text.empty() || pixelSize <= 0 || color.a <= 0) return;
  // A newline needs the wrapping renderer even when the text is narrow enough. The width passed on
  // is at least 1, because 0 would turn wrapping off.
  bool wrap = text.find('\n') != std::string_view::npos || cache.measure(text, pixelSize).width > w;
  const Texture* t = cache.get(text, pixelSize, color, wrap ? std::max(1, static_cast<int>(w)) : 0, alignX);
  if (!t) return;
  // In a box at x 10 and 100 wide, a texture 40 wide starts at 10, 40 or 70 for left, centre or
  // right.
  float tx = alignX < 0 ? x : alignX > 0 ? x + w - t->width : x + (w - t->width) / 2;
  float ty = alignY < 0 ? y : alignY > 0 ? y + h - t->height : y + (h - t->height) / 2;
  // Whole-pixel positions keep the glyphs sharp, and the tint is white because the colour is
  // already in the texture.
  paintTextureRect(r, *t, 0, 0, t->width, t->height, std::round(tx), std::round(ty),
                   static_cast<float>(t->width), static_cast<float>(t->height), {1, 1, 1, 1});
}

}  // namespace engine
