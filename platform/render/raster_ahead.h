// The current frame's pictures rasterised into the disk raster cache on a
// worker thread, so that a window opening meanwhile finds them made when it
// first draws. Not for the web: a page has no threads.
#pragma once

#include <string>
#include <thread>

namespace engine {

class Engine;

class RasterAhead {
 public:
  // Lists the pictures a width x height frame draws (nothing is drawn) and
  // starts rasterising the missing ones into folder.
  RasterAhead(Engine& engine, int width, int height, std::string folder);
  ~RasterAhead() { finish(); }
  RasterAhead(const RasterAhead&) = delete;
  RasterAhead& operator=(const RasterAhead&) = delete;

  void finish();  // waits for the worker

 private:
  std::thread worker_;
};

}  // namespace engine
