#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_path.h"
#include "platform/render/raster_file.h"
#include "platform/render/svg_mend.h"
#include "platform/sprites/sprite_size.h"

namespace engine {

namespace {

// Past this many bytes of rasters, the ones unused for kKeepFrames go.
constexpr std::size_t kBudgetBytes = 256u << 20;
constexpr std::int64_t kKeepFrames = 120;
// Larger rasters than this are drawn stretched instead.
constexpr int kMaxSide = 4096;
// A picture that takes longer than this to rasterise is not drawn again:
// one pathological file must not stall every frame. It is set far above what
// real art takes on a slow phone or a busy machine (a full-screen background
// at 3x takes tens of milliseconds), so load never costs a picture.
constexpr auto kRasterBudget = std::chrono::milliseconds(5000);

bool allOpaque(SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xff) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

// Bands this tall are tested for an opaque middle; wide enough runs only.
constexpr int kBandRows = 8;
constexpr int kMinOpaqueRun = 48;

// The opaque middles of a picture, band by band, with equal neighbours merged.
std::vector<OpaqueBand> opaqueBands(SDL_Surface* s) {
  std::vector<OpaqueBand> out;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return out;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  std::vector<unsigned char> solid(static_cast<std::size_t>(s->w));
  for (int top = 0; top < s->h; top += kBandRows) {
    int bottom = std::min(top + kBandRows, s->h);
    std::fill(solid.begin(), solid.end(), 1);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if ((row[x] >> 24) != 0xff) solid[static_cast<std::size_t>(x)] = 0;
    }
    int bestLeft = 0, bestRight = 0;
    for (int x = 0; x < s->w;) {
      if (!solid[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      int left = x;
      while (x < s->w && solid[static_cast<std::size_t>(x)]) ++x;
      if (x - left > bestRight - bestLeft) bestLeft = left, bestRight = x;
    }
    if (bestRight - bestLeft < kMinOpaqueRun) continue;
    if (!out.empty() && out.back().bottom == top && out.back().left == bestLeft &&
        out.back().right == bestRight)
      out.back().bottom = bottom;
    else
      out.push_back({top, bottom, bestLeft, bestRight});
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return out;
}

}  // namespace

namespace {
std::vector<const TextureCache*>& liveCaches() {
  static std::vector<const TextureCache*> caches;
  return caches;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string scenesDir, Log* log)
    : renderer_(renderer), scenesDir_(std::move(scenesDir)), log_(log) {
  liveCaches().push_back(this);
}

TextureCache::~TextureCache() {
  std::erase(liveCaches(), this);
  for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture.texture);
}

TextureCache::Totals TextureCache::totals() {
  Totals t;
  for (const TextureCache* c : liveCaches()) {
    t.textures += c->size();
    t.bytes += c->bytes();
  }
  return t;
}

void TextureCache::releaseUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.lastUsed < frame_ - 1) {
      bytes_ -= it->second.bytes;
      SDL_DestroyTexture(it->second.texture.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

bool TextureCache::isSvg(const std::string& file) const {
  return file.size() > 4 && SDL_strcasecmp(file.c_str() + file.size() - 4, ".svg") == 0;
}

void TextureCache::fail(const std::string& file, const char* why) {
  if (failed_.insert(file).second && log_) log_->warning("render: cannot draw \"" + file + "\": " + why);
}

SDL_Surface* TextureCache::rasterise(const std::string& file, const std::string& svg, int width, int height) {
  SDL_Surface* s = nullptr;
  auto started = std::chrono::steady_clock::now();
  if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
    s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
  }
  if (!s) {
    fail(file, IMG_GetError());
    return nullptr;
  }
  auto took = std::chrono::steady_clock::now() - started;
  if (took > kRasterBudget) {
    SDL_FreeSurface(s);
    refused_.insert(file);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    fail(file, ("it took " + std::to_string(ms) + " ms to rasterise, over the budget of " +
                std::to_string(kRasterBudget.count()) + " ms; it is drawn empty")
                   .c_str());
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) fail(file, SDL_GetError());
  return argb;
}

SDL_Surface* TextureCache::load(const std::string& file, int width, int height) {
  if (std::string why = whyOutsideScenes(scenesDir_, file); !why.empty()) {
    fail(file, why.c_str());
    return nullptr;
  }
  std::string path = scenesDir_ + "/" + file;
  if (isSvg(file) && width > 0 && height > 0) {
    std::optional<std::string> svg = readWhole(path);
    if (!svg) {
      fail(file, "cannot read the file");
      return nullptr;
    }
    // Mended before the disk cache names its entry: an old raster of the unmended text is not used.
    if (std::optional<std::string> mended = mendForRasteriser(*svg)) svg = std::move(mended);
    if (diskCache_.empty()) return rasterise(file, *svg, width, height);
    std::string entry = diskCache_ + "/" + rasterName(*svg, width, height);
    RasterRead read = readRaster(entry, width, height);
    if (read.surface) {
      ++diskStats_.hits;
      return read.surface;
    }
    SDL_Surface* s = rasterise(file, *svg, width, height);
    if (!s) return nullptr;
    ++(read.found ? diskStats_.rebuilt : diskStats_.made);
    writeRaster(diskCache_, entry, s);
    return s;
  }
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    fail(file, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) fail(file, SDL_GetError());
  return argb;
}

TextureCache::Size TextureCache::naturalSize(const std::string& file) {
  if (auto it = sizes_.find(file); it != sizes_.end()) return it->second;
  // From the file's header: no need to rasterise a picture to learn its size.
  std::string outside = whyOutsideScenes(scenesDir_, file);
  SizeResult read = outside.empty() ? readSpriteSize(scenesDir_ + "/" + file) : SizeResult{{}, outside};
  Size size;
  if (read.ok())
    size = {static_cast<int>(std::lround(read.size.width)), static_cast<int>(std::lround(read.size.height))};
  else
    fail(file, read.error.c_str());
  sizes_[file] = size;
  return size;
}

Texture TextureCache::upload(SDL_Surface* surface) {
  Texture t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!t.texture) return t;
  t.width = surface->w;
  t.height = surface->h;
  t.opaque = allOpaque(surface);
  if (!t.opaque) t.bands = opaqueBands(surface);
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return t;
}

const Texture* TextureCache::get(const std::string& file, int width, int height) {
  if (refused_.count(file)) return nullptr;
  Size natural = naturalSize(file);
  if (natural.width <= 0 || natural.height <= 0) return nullptr;
  Key key{file, 0, 0};
  if (isSvg(file)) {
    // One uniform scale for the raster: the larger of the two, snapped to
    // 1/16 steps of the output scale, so that art drawn at its own size is
    // exact and a scale tween reuses a few rasters.
    float s =
        std::max(static_cast<float>(width) / natural.width, static_cast<float>(height) / natural.height);
    auto sized = [&](float scale) {
      return Key{file, std::clamp(static_cast<int>(std::lround(natural.width * scale)), 1, kMaxSide),
                 std::clamp(static_cast<int>(std::lround(natural.height * scale)), 1, kMaxSide)};
    };
    // The first raster of a picture is made at the size it is drawn at, so
    // art that stays put is copied pixel for pixel; one that changes size
    // later snaps to the steps.
    key = sized(s);
    if (rastered_.count(file) && !textures_.count(key))
      key = sized(outputScale_ * std::max(1.f / 16, std::round(s / outputScale_ * 16) / 16));
  }
  if (listOnly_) {
    if (isSvg(file)) wanted_.push_back({file, std::get<1>(key), std::get<2>(key)});
    return nullptr;
  }
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.texture;
  }
  SDL_Surface* s = load(file, std::get<1>(key), std::get<2>(key));
  return s ? keep(key, s) : nullptr;
}

const Texture* TextureCache::keep(const Key& key, SDL_Surface* surface) {
  const std::string& file = std::get<0>(key);
  Entry e;
  e.texture = upload(surface);
  e.bytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
  SDL_FreeSurface(surface);
  if (!e.texture.texture) {
    fail(file, SDL_GetError());
    return nullptr;
  }
  bytes_ += e.bytes;
  rastered_.insert(file);
  auto it = textures_.emplace(key, e).first;
  it->second.lastUsed = frame_;
  return &it->second.texture;
}

void TextureCache::adopt(const Wanted& raster, SDL_Surface* surface) {
  Key key{raster.file, raster.width, raster.height};
  if (textures_.count(key) || surface->w != raster.width || surface->h != raster.height)
    SDL_FreeSurface(surface);
  else
    keep(key, surface);
}

void TextureCache::endFrame() {
  ++frame_;
  if (bytes_ <= kBudgetBytes) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      bytes_ -= it->second.bytes;
      SDL_DestroyTexture(it->second.texture.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
