/*
 * Draws the engine's current frame into an off-screen canvas and saves it, for the driver's
 * command and for ScreenCapture. Both can go through one OffscreenShots, which their callbacks
 * keep alive; the engine it refers to must outlive them. Errors travel as strings, empty for
 * success, until the command turns them into DriverError.
 */
#include "platform/render/offscreen.h"

#include <SDL.h>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height) : canvas_(width, height) {
  if (!canvas_.ok()) {
    // renderer_ stays null on this path, so error() must be checked before draw() or renderer() is
    // used.
    error_ = canvas_.error();
    return;
  }
  // Declared after canvas_, this is destroyed first, while the SDL renderer it was given still
  // exists.
  renderer_ = std::make_unique<Renderer>(canvas_.renderer(), engine);
  error_ = renderer_->error();
}

void OffscreenRenderer::draw() {
  renderer_->draw();
  SDL_RenderPresent(canvas_.renderer());
}

std::string OffscreenRenderer::savePng(const std::string& path, Overwrite mode) const {
  return saveSurfacePng(canvas_.surface(), path, mode);
}

void addScreenshotCommand(Driver& driver, Screenshooter take) {
  driver.addCommand("screenshot", [take = std::move(take)](const nlohmann::json& r, nlohmann::json& reply) {
    auto it = r.find("path");
    if (it == r.end() || !it->is_string() || it->get<std::string>().empty())
      throw DriverError("\"screenshot\" needs \"path\", the PNG file to write");
    // Zero stands for a size not given; the range below starts at 16, so no request can mean it
    // otherwise.
    int size[2] = {0, 0};
    const char* keys[2] = {"width", "height"};
    for (int i = 0; i < 2; ++i) {
      if (!r.contains(keys[i])) continue;
      // The range is tested as long long before narrowing, so a huge number is refused rather than
      // wrapped into an int.
      const auto& v = r[keys[i]];
      if (!v.is_number_integer() || v.get<long long>() < 16 || v.get<long long>() > 8192)
        throw DriverError(std::string("\"") + keys[i] + "\" must be a whole number of pixels in [16, 8192]");
      size[i] = v.get<int>();
    }
    if ((size[0] == 0) != (size[1] == 0)) throw DriverError("give both \"width\" and \"height\", or neither");
    std::string path = it->get<std::string>();
    // Checked before any drawing, so a bad path fails early.
    if (std::string err = checkPicturePath(path); !err.empty()) {
      std::string shown;  // a NUL would cut the message short
      for (char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
      throw DriverError("screenshot: cannot write " + shown + ": " + err);
    }
    // take may replace the zeros with the size it used, so the reply is filled in afterwards.
    if (std::string err = take(path, size[0], size[1]); !err.empty()) throw DriverError("screenshot: " + err);
    reply["path"] = path;
    reply["width"] = size[0];
    reply["height"] = size[1];
  });
}

std::string OffscreenShots::take(const std::string& path, int width, int height, Overwrite mode) {
  if (!last_ || last_->width() != width || last_->height() != height)
    last_ = std::make_unique<OffscreenRenderer>(engine_, width, height);
  if (!last_->error().empty()) {
    std::string err = last_->error();
    // A failed renderer is not kept, so the next request tries afresh.
    last_.reset();
    return err;
  }
  last_->draw();
  return last_->savePng(path, mode);
}

Screenshooter offscreenScreenshots(std::shared_ptr<OffscreenShots> shots) {
  return [shots](const std::string& path, int& width, int& height) -> std::string {
    // Testing the width is enough, since the command lets zeros through only in pairs.
    if (width == 0) {
      width = static_cast<int>(kScreenWidth);
      height = static_cast<int>(kScreenHeight);
    }
    return shots->take(path, width, height, Overwrite::Replace);
  };
}

Screenshooter offscreenScreenshots(Engine& engine) {
  return offscreenScreenshots(std::make_shared<OffscreenShots>(engine));
}

void installScreenCapture(Engine& engine, std::shared_ptr<OffscreenShots> shots, ScreenCapture::Sizer size) {
  auto* capture = engine.system<ScreenCapture>();
  if (!capture) capture = &engine.addSystem<ScreenCapture>();
  capture->install(
      [shots](const CaptureRequest& r) {
        return shots->take(r.path, r.width, r.height, r.replace ? Overwrite::Replace : Overwrite::Never);
      },
      std::move(size));
}

}  // namespace engine
