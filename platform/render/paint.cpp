/*
 * Draws textures, rectangles, polylines and polygons through SDL, in output pixels. Each painter
 * sets the blend mode and colours it needs before drawing, so the order of calls affects only what
 * covers what. Blending is switched off where full opacity makes it needless, and textures drawn
 * at about their own size snap to whole pixels, which avoids resampling.
 */
#include "platform/render/paint.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Clamped before scaling, so a value above 1 gives 255 instead of wrapping; 0.5 gives 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }
SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// Blending off only for opaque pictures drawn upright: SDL's software
// renderer rotates a picture far faster with blending on.
void prepare(SDL_Texture* tex, bool opaque, Color tint) {
  SDL_Color c = sdlColor(tint);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  // Alpha is tested after rounding, so 0.999 becomes 255 and counts as opaque.
  SDL_SetTextureBlendMode(tex, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void copyPart(SDL_Renderer* r, SDL_Texture* tex, int x, int y, int w, int h, int atX, int atY) {
  // Empty pieces are skipped here, so copyBanded can pass strips of zero size without testing
  // them. The target moves by the same x and y as the source, so the pieces fit together.
  if (w <= 0 || h <= 0) return;
  SDL_Rect src{x, y, w, h}, dst{atX + x, atY + y, w, h};
  SDL_RenderCopy(r, tex, &src, &dst);
}

// Whole pixels, no tint: the opaque middles of the bands are copied without
// blending, everything around them blended. The pixels come out the same.
void copyBanded(SDL_Renderer* r, const Texture& t, int atX, int atY) {
  // Bands must come from top to bottom without overlap. In a 100 x 100 picture with one band over
  // rows 20 to 80 and columns 10 to 90, rows 0 to 20 are blended whole, then two side pieces 10
  // wide, the 80 x 60 middle is copied plainly, and rows 80 to 100 are blended last.
  int row = 0;
  for (const OpaqueBand& b : t.bands) {
    copyPart(r, t.texture, 0, row, t.width, b.top - row, atX, atY);
    int h = b.bottom - b.top;
    copyPart(r, t.texture, 0, b.top, b.left, h, atX, atY);
    copyPart(r, t.texture, b.right, b.top, t.width - b.right, h, atX, atY);
    // Off for the middle alone: the pieces around it may have see-through pixels and need
    // blending.
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    copyPart(r, t.texture, b.left, b.top, b.right - b.left, h, atX, atY);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    row = b.bottom;
  }
  copyPart(r, t.texture, 0, row, t.width, t.height - row, atX, atY);
}

}  // namespace

void paintTexture(SDL_Renderer* r, const Texture& t, const Placement& p, Color tint) {
  if (!t.texture || tint.a <= 0) return;
  // Full turns count as upright too: 720 degrees leaves a remainder of 0.
  bool upright = std::fmod(std::abs(p.angle), 360.f) < 1e-3f;
  prepare(t.texture, t.opaque && upright, tint);
  // Whole pixels when upright and unscaled: SDL then copies rows straight.
  int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
  // Within half a pixel counts as unscaled: a texture 100 wide asked for at 100.4 is drawn at 100.
  if (upright && std::abs(p.size.x - t.width) < 0.5f && std::abs(p.size.y - t.height) < 0.5f) {
    SDL_Rect dst{static_cast<int>(std::lround(p.centre.x - t.width / 2.f)),
                 static_cast<int>(std::lround(p.centre.y - t.height / 2.f)), t.width, t.height};
    // A colour tint may still apply, since SDL uses it in both blend modes; only an alpha below
    // 255 rules out the unblended middles.
    if (flip == 0 && !t.opaque && !t.bands.empty() && sdlColor(tint).a == 255)
      copyBanded(r, t, dst.x, dst.y);
    else if (flip == 0)
      SDL_RenderCopy(r, t.texture, nullptr, &dst);
    else
      SDL_RenderCopyEx(r, t.texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  SDL_FRect dst{p.centre.x - p.size.x / 2, p.centre.y - p.size.y / 2, p.size.x, p.size.y};
  if (upright && flip == 0)
    SDL_RenderCopyF(r, t.texture, nullptr, &dst);
  else
    SDL_RenderCopyExF(r, t.texture, nullptr, &dst, upright ? 0 : p.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void paintTextureRect(SDL_Renderer* r, const Texture& t, int srcX, int srcY, int srcW, int srcH, float x,
                      float y, float w, float h, Color tint) {
  if (!t.texture || tint.a <= 0 || srcW <= 0 || srcH <= 0 || w <= 0 || h <= 0) return;
  prepare(t.texture, t.opaque, tint);
  SDL_Rect src{srcX, srcY, srcW, srcH};
  // Compared with the source part, not the whole texture, so a tile cut from a sheet also gets the
  // whole-pixel copy.
  if (std::abs(w - srcW) < 0.5f && std::abs(h - srcH) < 0.5f) {
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), srcW, srcH};
    SDL_RenderCopy(r, t.texture, &src, &dst);
    return;
  }
  SDL_FRect dst{x, y, w, h};
  SDL_RenderCopyF(r, t.texture, &src, &dst);
}

void paintRect(SDL_Renderer* r, float x, float y, float w, float h, Color color) {
  if (color.a <= 0 || w <= 0 || h <= 0) return;
  SDL_Color c = sdlColor(color);
  SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_FRect rect{x, y, w, h};
  SDL_RenderFillRectF(r, &rect);
}

void paintPolyline(SDL_Renderer* r, std::span<const Vec2> points, std::span<const float> widths,
                   std::span<const Color> colors, bool loop) {
  std::size_t n = points.size();
  // Widths and colours go by point, not by segment; extra entries are ignored.
  if (n < 2 || widths.size() < n || colors.size() < n) return;
  std::vector<SDL_Vertex> v;
  std::vector<int> index;
  v.reserve(n * 4);
  // Four points make three segments, or four in a loop, where the modulo below joins the last
  // point to the first.
  std::size_t segments = loop ? n : n - 1;
  // One quad per segment; overlapping ends hide the notch at a bend.
  for (std::size_t i = 0; i < segments; ++i) {
    std::size_t j = (i + 1) % n;
    Vec2 a = points[i], b = points[j];
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Points that coincide have no direction, and dividing by their distance would break the
    // corners.
    if (len < 1e-4f) continue;
    // The unit normal, along which the quad spreads half the width each way: from (0, 0) to (10,
    // 0) at width 4 it is (0, 1), so the sides lie at y = 2 and y = -2.
    float nx = -dy / len, ny = dx / len;
    float ha = widths[i] / 2, hb = widths[j] / 2;
    // Interior ends reach on by half their width so that joints overlap.
    float ex = dx / len, ey = dy / len;
    // An open line's two outer ends are not extended, so it stops at its first and last points.
    float sa = loop || i > 0 ? ha : 0, sb = loop || j < n - 1 ? hb : 0;
    Vec2 a0{a.x - ex * sa, a.y - ey * sa};
    Vec2 b0{b.x + ex * sb, b.y + ey * sb};
    SDL_Color ca = sdlColor(colors[i]), cb = sdlColor(colors[j]);
    int base = static_cast<int>(v.size());
    v.push_back({{a0.x + nx * ha, a0.y + ny * ha}, ca, {0, 0}});
    v.push_back({{a0.x - nx * ha, a0.y - ny * ha}, ca, {0, 0}});
    v.push_back({{b0.x - nx * hb, b0.y - ny * hb}, cb, {0, 0}});
    v.push_back({{b0.x + nx * hb, b0.y + ny * hb}, cb, {0, 0}});
    // Two triangles sharing the diagonal from the first corner to the third.
    index.insert(index.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (index.empty()) return;
  // One call draws all segments with one blend mode, so a single translucent point turns blending
  // on for the whole line.
  bool opaque = std::all_of(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(n),
                            [](const Color& c) { return c.a >= 1; });
  SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), index.data(),
                     static_cast<int>(index.size()));
}

void paintPolygon(SDL_Renderer* r, std::span<const Vec2> points, Color color) {
  if (points.size() < 3 || color.a <= 0) return;
  SDL_Color c = sdlColor(color);
  SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> v;
  std::vector<int> index;
  for (const Vec2& p : points) v.push_back({{p.x, p.y}, c, {0, 0}});
  // A fan from the first point: five points give 0 1 2, 0 2 3 and 0 3 4. This fills convex
  // outlines exactly.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) index.insert(index.end(), {0, i, i + 1});
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), index.data(),
                     static_cast<int>(index.size()));
}

Bounds boundsOf(const Placement& p) {
  float a = p.angle * kDegToRad;
  float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // Half the extent of the turned rectangle on each axis; absolute values cover every quadrant. A
  // 100 x 20 picture at 90 degrees gives half sizes of 10 and 50.
  float hw = (p.size.x * c + p.size.y * s) / 2, hh = (p.size.x * s + p.size.y * c) / 2;
  return {p.centre.x - hw, p.centre.y - hh, p.centre.x + hw, p.centre.y + hh};
}

}  // namespace engine
