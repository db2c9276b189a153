/*
 * Erases the pixels of sprites that lie under scene masks and keeps the result as one texture per
 * sprite. beginFrame() has to run first in a frame: it drops stale cuts and rebuilds the mask list
 * that cut() reads. cut() builds a text code from the picture, its size and the transforms of
 * sprite and masks, and redoes the pixel work only when that code changes. Mask rasters are kept
 * by file and size until destruction.
 */
#include "platform/render/sprite_masks.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/sprites/sprite_mask.h"

namespace engine {

namespace {

// Strict comparisons: boxes that merely share an edge do not overlap.
bool overlap(const Bounds2D& a, const Bounds2D& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Four significant digits, so tiny moves keep the old cut: 123.41 and 123.44 both print as 123.4.
std::string codeOf(const Affine& a) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.4g %.4g %.4g %.4g %.4g %.4g;", a.m[0].x, a.m[0].y, a.m[1].x, a.m[1].y,
                a.t.x, a.t.y);
  return buf;
}

Uint32* row(SDL_Surface* s, int y) {
  // pitch counts bytes and may include padding, so it is added before the cast to 32-bit pixels.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

}  // namespace

// Has to run while the SDL renderer still exists, since destroying a renderer frees its textures
// as well.
SpriteMasks::~SpriteMasks() {
  for (auto& [sprite, cut] : cuts_) SDL_DestroyTexture(cut.texture.texture);
  for (auto& [key, surface] : rasters_) SDL_FreeSurface(surface);
}

void SpriteMasks::beginFrame(const Engine& engine) {
  ++frame_;
  for (auto it = cuts_.begin(); it != cuts_.end();) {
    // frame_ has already advanced, so a cut used in frame 7 survives the start of frame 8 and goes
    // at frame 9 if frame 8 did not use it.
    if (frame_ - it->second.usedIn > 1) {
      SDL_DestroyTexture(it->second.texture.texture);
      it = cuts_.erase(it);
    } else {
      ++it;
    }
  }
  masks_.clear();
  for (SpriteMask* m : engine.findComponents<SpriteMask>()) {
    if (!m->enabled()) continue;
    const SpriteImage* picture = m->image();
    std::optional<Bounds2D> rect = m->localRect();
    std::optional<Bounds2D> box = m->bounds();
    if (!picture || !rect || !box) continue;
    Affine world = m->object().localToWorld();
    masks_.push_back({picture->file, *rect, world.inverse(), *box, picture->file + codeOf(world)});
  }
}

SDL_Surface* SpriteMasks::maskRaster(const Mask& mask, int width, int height) {
  auto key = std::make_tuple(mask.file, width, height);
  if (auto it = rasters_.find(key); it != rasters_.end()) return it->second;
  SDL_Surface* s = textures_.loadSurface(mask.file, width, height);
  rasters_[key] = s;  // a failed one stays null, and is not tried again
  return s;
}

// The result points into cuts_: it holds until the next cut of the same sprite or until
// beginFrame() drops the entry. Null also comes back when loading or texture creation fails.
const Texture* SpriteMasks::cut(const SpriteBase& sprite, const SpriteImage& picture,
                                const Bounds2D& localRect, int width, int height) {
  if (masks_.empty() || width <= 0 || height <= 0) return nullptr;
  Affine toWorld = sprite.object().localToWorld();
  Bounds2D box = worldBox(sprite.object(), localRect);
  std::vector<const Mask*> over;
  char size[48];
  std::snprintf(size, sizeof size, "%dx%d%d;", width, height, sprite.flipX ? 1 : 0);
  std::string code = picture.file + size + codeOf(toWorld);
  for (const Mask& m : masks_)
    if (overlap(m.world, box)) {
      over.push_back(&m);
      code += m.code;
    }
  // Leaves before touching cuts_, so an earlier cut of this sprite is not marked as used and ages
  // out.
  if (over.empty()) return nullptr;

  Cut& entry = cuts_[&sprite];
  entry.usedIn = frame_;
  if (entry.code == code && entry.texture.texture) return &entry.texture;

  SDL_Surface* pixels = textures_.loadSurface(picture.file, width, height);
  if (!pixels) return nullptr;
  SDL_LockSurface(pixels);
  Vec2 extent = localRect.size();
  Affine toLocal = toWorld.inverse();
  for (const Mask* m : over) {
    // The mask's raster at about the density the sprite is drawn at.
    Vec2 mSize = m->rect.size();
    // A sprite 2 units wide drawn at 200 pixels gives 100 pixels per unit, so a mask 0.5 units
    // wide is rasterised 50 pixels wide.
    float perUnit = static_cast<float>(width) / std::max(extent.x, 1e-6f);
    int mw = std::clamp(static_cast<int>(std::lround(mSize.x * perUnit)), 1, 2048);
    int mh = std::clamp(static_cast<int>(std::lround(mSize.y * perUnit)), 1, 2048);
    SDL_Surface* shape = maskRaster(*m, mw, mh);
    // A mask that cannot be loaded is left out; the others still cut.
    if (!shape) continue;
    SDL_LockSurface(shape);
    // Only the sprite's pixels under the mask's box are visited.
    Vec3 a = toLocal.point({m->world.min.x, m->world.min.y, 0}),
         b = toLocal.point({m->world.max.x, m->world.max.y, 0});
    // All four corners are needed, because under rotation two opposite ones do not bound the box
    // in the sprite's space.
    Vec3 c = toLocal.point({m->world.min.x, m->world.max.y, 0}),
         d = toLocal.point({m->world.max.x, m->world.min.y, 0});
    auto px = [&](float lx) { return (lx - localRect.min.x) / extent.x * width; };
    // Local y grows upwards while rows grow downwards, hence the distance from the top edge.
    auto py = [&](float ly) { return (localRect.max.y - ly) / extent.y * height; };
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({px(a.x), px(b.x), px(c.x), px(d.x)}))));
    int x1 = std::min(width, static_cast<int>(std::ceil(std::max({px(a.x), px(b.x), px(c.x), px(d.x)}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({py(a.y), py(b.y), py(c.y), py(d.y)}))));
    int y1 = std::min(height, static_cast<int>(std::ceil(std::max({py(a.y), py(b.y), py(c.y), py(d.y)}))));
    // A flipped picture mirrors the column range: at width 100, columns 10 to 30 become 70 to 90.
    if (sprite.flipX) {
      int f0 = width - x1, f1 = width - x0;
      x0 = f0;
      x1 = f1;
    }
    for (int y = y0; y < y1; ++y) {
      Uint32* out = row(pixels, y);
      // The half samples the centre of the pixel rather than its edge.
      float ly = localRect.max.y - (y + 0.5f) / height * extent.y;
      for (int x = x0; x < x1; ++x) {
        float u = (x + 0.5f) / width;
        float lx = localRect.min.x + (sprite.flipX ? 1 - u : u) * extent.x;
        Vec3 w = toWorld.point({lx, ly, 0});
        Vec3 ml = m->toLocal.point(w);
        float mu = (ml.x - m->rect.min.x) / mSize.x, mv = (m->rect.max.y - ml.y) / mSize.y;
        // The upper bound is excluded, so neighbouring pixels outside the mask's rectangle stay
        // untouched.
        if (mu < 0 || mu >= 1 || mv < 0 || mv >= 1) continue;
        int sx = std::min(shape->w - 1, static_cast<int>(mu * shape->w));
        int sy = std::min(shape->h - 1, static_cast<int>(mv * shape->h));
        Uint32 cover = row(shape, sy)[sx] >> 24;
        if (cover == 0) continue;
        Uint32 alpha = out[x] >> 24;
        // Partial cover fades instead of cutting: alpha 200 under cover 128 becomes 99.
        // Overlapping masks multiply, as each works on what the last one left.
        alpha = alpha * (255 - cover) / 255;
        out[x] = (out[x] & 0x00ffffff) | (alpha << 24);
      }
    }
    SDL_UnlockSurface(shape);
  }
  SDL_UnlockSurface(pixels);

  if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  entry.texture = {};
  entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
  entry.texture.width = pixels->w;
  entry.texture.height = pixels->h;
  SDL_FreeSurface(pixels);
  if (!entry.texture.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
  // Stored only after the texture exists, so a failed attempt is tried again on the next call.
  entry.code = code;
  return &entry.texture;
}

}  // namespace engine
