// Drawing an engine's current frame into an off-screen picture, and the
// driver's screenshot command that writes one as a PNG.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/screen_capture.h"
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

  void draw();  // the current frame, as a window would show it
  // The error message, or empty.
  std::string savePng(const std::string& path, Overwrite mode = Overwrite::Replace) const;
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

// Pictures of an engine's current frame drawn off-screen; the last renderer
// is kept for the next picture of the same size.
class OffscreenShots {
 public:
  explicit OffscreenShots(Engine& engine) : engine_(engine) {}
  // Draws at width x height and writes the PNG; the error message, or empty.
  std::string take(const std::string& path, int width, int height, Overwrite mode);

 private:
  Engine& engine_;
  std::unique_ptr<OffscreenRenderer> last_;
};

// Screenshots drawn off-screen, 1920 x 1080 unless told a size.
Screenshooter offscreenScreenshots(Engine& engine);
Screenshooter offscreenScreenshots(std::shared_ptr<OffscreenShots> shots);

// Lets behaviours take pictures (ScreenCapture) through these shots, at the
// game screen's size as size() tells it (the reference screen when unset).
void installScreenCapture(Engine& engine, std::shared_ptr<OffscreenShots> shots,
                          ScreenCapture::Sizer size = {});

}  // namespace engine
