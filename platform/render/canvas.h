// An off-screen picture to draw into with SDL's software renderer: no
// window and no display needed, so headless runs can take screenshots.
#pragma once

#include <string>

#include "platform/render/png_file.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class OffscreenCanvas {
 public:
  OffscreenCanvas(int width, int height);  // check ok() afterwards
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
};

// Writes a PNG of what the renderer has drawn so far (before presenting);
// the error message, or empty.
std::string saveRendererPng(SDL_Renderer* renderer, const std::string& path,
                            Overwrite mode = Overwrite::Replace);
std::string saveSurfacePng(SDL_Surface* surface, const std::string& path,
                           Overwrite mode = Overwrite::Replace);

}  // namespace engine
