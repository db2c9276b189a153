// The current frame's pictures rasterised (or read from the disk raster
// cache) on a worker thread, so that a window opening meanwhile has them
// ready for its first draw. Not for the web: a page has no threads.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/render/texture_cache.h"

namespace engine {

class Engine;

class RasterAhead {
 public:
  // Lists the pictures a width x height frame draws (nothing is drawn) and
  // starts making them, keeping new rasters in folder.
  RasterAhead(Engine& engine, int width, int height, std::string folder);
  ~RasterAhead();
  RasterAhead(const RasterAhead&) = delete;
  RasterAhead& operator=(const RasterAhead&) = delete;

  void finish();  // waits for the worker
  // Gives what the worker made to the cache (after finish()).
  void handTo(TextureCache& cache);

 private:
  std::vector<TextureCache::Wanted> wanted_;
  std::vector<SDL_Surface*> made_;  // one for each wanted, null when it could not be made
  std::thread worker_;
};

}  // namespace engine
