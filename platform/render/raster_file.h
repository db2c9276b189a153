// SVG rasters kept on disk between runs. An entry is named by a hash of the
// SVG's bytes (and of the rasteriser's version) and the size, so an edited
// picture never finds an old raster; each holds a header and a checksum of
// its pixels, so a torn or damaged entry is noticed and made again. Entries
// are written to a temporary file and renamed into place.
#pragma once

#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

std::optional<std::string> readWhole(const std::string& path);

// "<hash>-<width>x<height>.argb"
std::string rasterName(const std::string& svg, int width, int height);

struct RasterRead {
  SDL_Surface* surface = nullptr;  // ARGB8888, the caller frees it; null when absent or bad
  bool found = false;              // a file was there (bad, when surface is null)
};
RasterRead readRaster(const std::string& path, int width, int height);

// Best effort: a raster that cannot be kept is made again next time.
void writeRaster(const std::string& folder, const std::string& path, SDL_Surface* argb);

}  // namespace engine
