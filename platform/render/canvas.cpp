/*
 * Owns an ARGB8888 surface with a software renderer on it, and writes surfaces or a renderer's
 * current picture to PNG files. When SDL fails, the constructor leaves the renderer null and the
 * reason in error_. Saving from a renderer reads its pixels into a temporary surface and then
 * takes the surface path.
 */
#include "platform/render/canvas.h"

#include <SDL.h>

namespace engine {

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error_ = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
             " picture: " + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) error_ = std::string("cannot start the software renderer: ") + SDL_GetError();
}

OffscreenCanvas::~OffscreenCanvas() {
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::string saveSurfacePng(SDL_Surface* surface, const std::string& path, Overwrite mode) {
  // The rows go straight to the PNG writer when they are already ARGB8888.
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return std::string("cannot convert the picture: ") + SDL_GetError();
  // Where SDL asks for a lock, the pixel pointer holds only while locked, so the lock spans the
  // whole write.
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  std::string err = writePng(path, {argb->pixels, argb->w, argb->h, argb->pitch}, mode);
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  // Only a converted copy is freed; the caller keeps its own surface.
  if (argb != surface) SDL_FreeSurface(argb);
  return err;
}

std::string saveRendererPng(SDL_Renderer* renderer, const std::string& path, Overwrite mode) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    return std::string("cannot read the picture size: ") + SDL_GetError();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return std::string("cannot make a picture: ") + SDL_GetError();
  // Without a rectangle SDL reads the current viewport, so a smaller one would cut the picture. It
  // stays reset afterwards: the caller must set its own again before drawing more.
  SDL_RenderSetViewport(renderer, nullptr);
  std::string err;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0)
    err = std::string("cannot read the frame: ") + SDL_GetError();
  else
    err = saveSurfacePng(s, path, mode);
  SDL_FreeSurface(s);
  return err;
}

}  // namespace engine
