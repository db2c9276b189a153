// Drawing primitives over an SDL renderer, in output pixels: pictures
// placed by centre, size and angle, and flat-coloured triangle strips for
// lines and quads. Tints and blending are only asked for when they show,
// since SDL's software renderer is much slower with them.
#pragma once

#include <span>

#include "platform/core/math.h"
#include "platform/render/texture_cache.h"

struct SDL_Renderer;

namespace engine {

struct Placement {
  Vec2 centre{};    // output pixels
  Vec2 size{};      // output pixels, both > 0
  float angle = 0;  // degrees clockwise on screen
  bool flipX = false, flipY = false;
};

// Draws t over the placement, tinted (multiplied) by tint.
void paintTexture(SDL_Renderer* r, const Texture& t, const Placement& p, Color tint);
// The part of t given by src (pixels of t) over the rectangle dst.
void paintTextureRect(SDL_Renderer* r, const Texture& t, int srcX, int srcY, int srcW, int srcH, float x,
                      float y, float w, float h, Color tint);
// A filled axis-aligned rectangle.
void paintRect(SDL_Renderer* r, float x, float y, float w, float h, Color color);
// A polyline of the given widths and colours at each point, as quads.
void paintPolyline(SDL_Renderer* r, std::span<const Vec2> points, std::span<const float> widths,
                   std::span<const Color> colors, bool loop);
// A filled convex polygon.
void paintPolygon(SDL_Renderer* r, std::span<const Vec2> points, Color color);

// The screen-aligned bounds of a placement, for skipping what is off screen.
struct Bounds {
  float left, top, right, bottom;
  bool overlaps(const Bounds& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};
Bounds boundsOf(const Placement& p);

}  // namespace engine
