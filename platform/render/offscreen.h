// Drawing an engine's current frame into an off-screen picture, and the
// driver's screenshot command that writes one as a PNG.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/renderer.h"

namespace engine {

class Driver;
class Engine;

class OffscreenRenderer {
 public:
  OffscreenRenderer(Engine& engine, int width, int height);  // check error() afterwards
  const std::string& error() const { return error_; }
  int width() const { return canvas_.width(); }
  int height() const { return canvas_.height(); }

  void draw();                                         // the current frame, as a window would show it
  std::string savePng(const std::string& path) const;  // the error message, or empty
  SDL_Surface* surface() const { return canvas_.surface(); }
  Renderer& renderer() { return *renderer_; }

 private:
  OffscreenCanvas canvas_;
  std::unique_ptr<Renderer> renderer_;
  std::string error_;
};

// Takes a screenshot to path; width and height 0 ask for the default size
// and are set to the size taken. Answers the error message, or empty.
using Screenshooter = std::function<std::string(const std::string& path, int& width, int& height)>;

// {"cmd": "screenshot", "path": P, "width": W, "height": H}: writes a PNG of
// the current frame (no frame is run). The reply names the file and size.
void addScreenshotCommand(Driver& driver, Screenshooter take);

// Screenshots drawn off-screen, 1920 x 1080 unless told a size; the last
// picture is kept for the next call of the same size.
Screenshooter offscreenScreenshots(Engine& engine);

}  // namespace engine
