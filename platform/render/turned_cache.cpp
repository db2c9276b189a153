/*
 * Saves turning a still picture again every frame by keeping a copy of it already turned. The
 * first paint of a placement draws directly and only notes it; the next one renders the copy, and
 * later ones reuse it. An entry lasts only while it is painted every frame, so a picture in
 * mid-spin, with a new angle each time, does not fill textures.
 */
#include "platform/render/turned_cache.h"

#include <SDL.h>

#include <cmath>

namespace engine {

TurnedCache::~TurnedCache() {
  for (auto& [key, e] : entries_)
    if (e.turned) SDL_DestroyTexture(e.turned);
}

// On failure e.turned stays null, so paint draws directly and tries again next time.
bool TurnedCache::makeTurned(const Texture& t, const Placement& p, Entry& e) {
  // Room for the turned corners, and the same fraction of a pixel as the
  // direct copy has, so SDL lands every pixel where it would have.
  float a = p.angle * kDegToRad;
  float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  float boundsW = p.size.x * c + p.size.y * s, boundsH = p.size.x * s + p.size.y * c;
  // A 100 by 100 picture at 45 degrees spans about 141.4, so the padding is 21 + 2 = 23 and the
  // width 147. Padding may be negative when the turned picture is narrower than the upright one.
  int padX = static_cast<int>(std::ceil((boundsW - p.size.x) / 2)) + 2;
  int padY = static_cast<int>(std::ceil((boundsH - p.size.y) / 2)) + 2;
  float left = p.centre.x - p.size.x / 2, top = p.centre.y - p.size.y / 2;
  e.x = static_cast<int>(std::floor(left)) - padX;
  e.y = static_cast<int>(std::floor(top)) - padY;
  e.width = static_cast<int>(std::ceil(p.size.x)) + 2 * padX + 1;
  e.height = static_cast<int>(std::ceil(p.size.y)) + 2 * padY + 1;
  e.turned =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, e.width, e.height);
  if (!e.turned) return false;
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, e.turned) != 0) {
    SDL_DestroyTexture(e.turned);
    e.turned = nullptr;
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  // A new target's contents are undefined; the margins must be transparent.
  SDL_RenderClear(renderer_);
  // The picture's own pixels, alpha and all; the tint comes with the copy out.
  SDL_SetTextureColorMod(t.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.texture, 255);
  // Copies alpha unblended, otherwise soft edges would be blended twice, here and on the way out.
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
  int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
  // With left at 50.25 and padding 23, e.x is 27 and the picture starts at 23.25, keeping its
  // quarter pixel.
  SDL_FRect dst{left - static_cast<float>(e.x), top - static_cast<float>(e.y), p.size.x, p.size.y};
  SDL_RenderCopyExF(renderer_, t.texture, nullptr, &dst, p.angle, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  SDL_SetRenderTarget(renderer_, before);
  SDL_SetTextureBlendMode(e.turned, SDL_BLENDMODE_BLEND);
  return true;
}

void TurnedCache::paint(const Texture& t, const Placement& p, Color tint) {
  if (!t.texture || tint.a <= 0) return;
  // Floats are compared exactly, so the slightest move or turn is a new placement.
  Key key{t.texture, p.size.x, p.size.y, p.angle, p.centre.x, p.centre.y, p.flipX, p.flipY};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(key, Entry{nullptr, 0, 0, 0, 0, frame_});
    paintTexture(renderer_, t, p, tint);
    return;
  }
  Entry& e = it->second;
  e.lastUsed = frame_;
  if (!e.turned && !makeTurned(t, p, e)) {
    paintTexture(renderer_, t, p, tint);
    return;
  }
  // Only borrows the handle, which the entry still owns.
  Texture turned{e.turned, e.width, e.height, false, {}};
  paintTextureRect(renderer_, turned, 0, 0, e.width, e.height, static_cast<float>(e.x),
                   static_cast<float>(e.y), static_cast<float>(e.width), static_cast<float>(e.height), tint);
}

void TurnedCache::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Compared before the counter advances, so entries painted in the frame now ending stay.
    if (it->second.lastUsed < frame_) {
      if (it->second.turned) SDL_DestroyTexture(it->second.turned);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
