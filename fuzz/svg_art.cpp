// SVG art through the real loader: the size read from its header (with the
// limits on size), then rasterised the way the renderer does, small. The
// text the rasteriser is given must need no further mending.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/render/svg_mend.h"
#include "platform/render/texture_cache.h"
#include "platform/sprites/sprite_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = fuzzing::scratch();
  // SDL keeps its error text in a per-thread buffer that grows to the
  // longest message: made large here, before any input, so that it is not
  // taken for a leak of one.
  static const bool errorBuffer = (SDL_SetError("%s", std::string(4096, '-').c_str()), true);
  (void)errorBuffer;
  static SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  static SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) fuzzing::fail(std::string("no software renderer: ") + SDL_GetError());
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> mended = engine::mendForRasteriser(text);
  if (mended && engine::mendForRasteriser(*mended)) fuzzing::fail("the mended SVG text still needs mending");
  fuzzing::writeFile(folder + "/art.svg", text);

  engine::Clock clock;
  engine::Log log(clock);
  log.setEcho(nullptr);
  engine::SpriteCatalog catalog(folder, &log);
  const engine::SpriteImage* image = catalog.image("art.svg");
  if (image &&
      (image->pixels.width > engine::kMaxSpriteSide || image->pixels.height > engine::kMaxSpriteSide))
    fuzzing::fail("a picture past the size limit was accepted");
  if (image) {
    // Rasterised only when its size passed, as in the game; drawn at most 64 pixels a side.
    engine::TextureCache textures(renderer, folder, &log);
    float s = std::min(64.f / image->pixels.width, 64.f / image->pixels.height);
    (void)textures.get("art.svg", std::max(1, static_cast<int>(image->pixels.width * s)),
                       std::max(1, static_cast<int>(image->pixels.height * s)));
  }
  for (const auto& e : log.events()) (void)engine::Log::toJson(e).dump();
  return 0;
}
