/*
 * Finds out what a frame needs by a list-only draw on the calling thread, then loads those
 * pictures on a worker thread. The worker fills made_ without a lock, so made_ may be touched only
 * after finish() has joined it, as handTo() and the destructor both do.
 */
#include "platform/render/raster_ahead.h"

#include <SDL.h>

#include <utility>

#include "platform/core/engine.h"
#include "platform/render/offscreen.h"

namespace engine {

RasterAhead::RasterAhead(Engine& engine, int width, int height, std::string folder) {
  {
    OffscreenRenderer lister(engine, width, height);
    if (!lister.error().empty()) return;
    lister.renderer().textures().setListOnly(true);
    lister.draw();
    wanted_ = lister.renderer().textures().wanted();
  }
  if (wanted_.empty()) return;
  // Sized before the thread starts: the worker stores by index, so the vector must not grow under
  // it.
  made_.assign(wanted_.size(), nullptr);
  // A cache of its own and no log: the window's cache warns about a bad file when it draws it.
  worker_ = std::thread([this, scenes = engine.settings().scenesDir, folder = std::move(folder)] {
    TextureCache cache(nullptr, scenes, nullptr);
    cache.setDiskCache(folder);
    for (std::size_t i = 0; i < wanted_.size(); ++i)
      made_[i] = cache.loadSurface(wanted_[i].file, wanted_[i].width, wanted_[i].height);
  });
}

RasterAhead::~RasterAhead() {
  finish();
  for (SDL_Surface* s : made_) SDL_FreeSurface(s);
}

void RasterAhead::finish() {
  if (worker_.joinable()) worker_.join();
}

void RasterAhead::handTo(TextureCache& cache) {
  finish();
  for (std::size_t i = 0; i < made_.size(); ++i)
    if (made_[i]) cache.adopt(wanted_[i], std::exchange(made_[i], nullptr));
}

}  // namespace engine
