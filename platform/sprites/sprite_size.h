// The pixel size of a sprite file, read from its header alone: an SVG's
// width and height (or its viewBox), a PNG's IHDR chunk. Headless runs need
// sizes for bounds but never the pixels, so no image library is involved.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct PixelSize {
  float width = 0, height = 0;
};

struct SizeResult {
  PixelSize size;
  std::string error;  // empty when size is valid
  // A readable picture past the limits below: it is drawn empty, with a
  // warning, rather than failing the scene.
  bool refused = false;
  bool ok() const { return error.empty(); }
};

// Larger SVG pictures cost too much memory or time to rasterise.
inline constexpr float kMaxSpriteSide = 8192;
inline constexpr std::size_t kMaxSvgBytes = 2u << 20;

// Reads a .svg or .png file; any other extension is an error.
SizeResult readSpriteSize(const std::string& file);

// The same from text already in memory (tests, and files read elsewhere).
SizeResult svgSize(std::string_view text);
SizeResult pngSize(std::string_view bytes);

}  // namespace engine
