#include "platform/render/raster_ahead.h"

#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/offscreen.h"

namespace engine {

RasterAhead::RasterAhead(Engine& engine, int width, int height, std::string folder) {
  std::vector<TextureCache::Wanted> wanted;
  {
    OffscreenRenderer lister(engine, width, height);
    if (!lister.error().empty()) return;
    lister.renderer().textures().setListOnly(true);
    lister.draw();
    wanted = lister.renderer().textures().wanted();
  }
  if (wanted.empty()) return;
  // A cache of its own and no log: the window's cache warns about a bad file when it draws it.
  worker_ = std::thread([scenes = engine.settings().scenesDir, folder = std::move(folder),
                         wanted = std::move(wanted)] {
    TextureCache cache(nullptr, scenes, nullptr);
    cache.setDiskCache(folder);
    for (const TextureCache::Wanted& w : wanted) cache.makeOnDisk(w.file, w.width, w.height);
  });
}

void RasterAhead::finish() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
