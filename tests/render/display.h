// Helpers for the window tests: an Xvfb display of their own, the biryani
// binary driven line by line through pipes, and PNG pictures to sample.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"

struct SDL_Surface;

namespace render_test {

// An Xvfb server on a free display number, stopped on destruction.
class Xvfb {
 public:
  // Starts one; on failure error() says why (no Xvfb installed, ...).
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }  // ":93"

 private:
  pid_t pid_ = -1;
  std::string display_, error_;
};

// Whether a window test may be skipped: BIRYANI_NO_XVFB=1.
bool xvfbOptional();

// The game in a process of its own, driven through pipes.
using testing_support::Child;

// Runs a command line (through /bin/sh) with DISPLAY set; its exit code.
int runWithDisplay(const std::string& display, const std::string& command, std::string* output = nullptr);

// A loaded PNG in ARGB8888.
class Picture {
 public:
  explicit Picture(const std::string& path);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return surface_ != nullptr; }
  int width() const;
  int height() const;
  struct Rgb {
    int r = 0, g = 0, b = 0;
  };
  Rgb at(int x, int y) const;
  // The picture averaged down to w x h cells, for comparing layouts.
  std::vector<Rgb> downscaled(int w, int h) const;
  // How many distinct colours it has, up to limit.
  int colours(int limit) const;

 private:
  SDL_Surface* surface_ = nullptr;
};

// The largest channel difference between two colours.
int distance(Picture::Rgb a, Picture::Rgb b);

}  // namespace render_test
