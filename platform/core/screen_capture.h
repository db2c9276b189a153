// Pictures of the game screen for behaviours (the screenshot development
// aid). The front end installs how a picture is drawn and written, in
// headless and windowed runs alike; an engine without one (a behaviour test)
// gets a fake, or answers that it cannot take pictures.
#pragma once

#include <functional>
#include <string>

#include "platform/core/system.h"

namespace engine {

struct CaptureRequest {
  std::string path;  // the PNG file to write
  int width = 0, height = 0;
  bool replace = false;  // false: a file already at path fails the capture
};

struct ScreenSize {
  int width = 0, height = 0;
};

class ScreenCapture : public System {
 public:
  // Draws the current frame at the request's size and writes it; the error
  // message, or empty. Nothing is left at the path when it fails.
  using Taker = std::function<std::string(const CaptureRequest&)>;
  // The game screen in pixels: the 1920 x 1080 reference headless, the
  // letterboxed game area without its bars in a window.
  using Sizer = std::function<ScreenSize()>;

  void install(Taker take, Sizer size) {
    take_ = std::move(take);
    size_ = std::move(size);
  }
  bool installed() const { return static_cast<bool>(take_); }

  ScreenSize screenSize() const { return size_ ? size_() : ScreenSize{1920, 1080}; }
  std::string take(const CaptureRequest& request) const {
    return take_ ? take_(request) : "this run cannot take pictures";
  }

 private:
  Taker take_;
  Sizer size_;
};

}  // namespace engine
