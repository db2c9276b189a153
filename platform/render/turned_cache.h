// Pictures drawn turned: SDL's software renderer turns a picture anew on
// every copy, which costs many times a plain copy. A picture drawn at the
// same place, size and angle in two frames running is turned once into a
// texture of its own and copied from there while it stays so; one that
// keeps turning is drawn directly. Either way the pixels are the same.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/core/math.h"
#include "platform/render/paint.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TurnedCache {
 public:
  explicit TurnedCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TurnedCache();
  TurnedCache(const TurnedCache&) = delete;
  TurnedCache& operator=(const TurnedCache&) = delete;

  void paint(const Texture& t, const Placement& p, Color tint);
  // Drops what was not drawn since the last call.
  void endFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  // The picture, its size, its angle, its flips and where it lands, exactly.
  using Key = std::tuple<SDL_Texture*, float, float, float, float, float, bool, bool>;
  struct Entry {
    SDL_Texture* turned = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // where the turned texture is copied
    std::int64_t lastUsed = 0;
  };
  bool makeTurned(const Texture& t, const Placement& p, Entry& e);

  SDL_Renderer* renderer_;
  std::map<Key, Entry> entries_;
  std::int64_t frame_ = 1;
};

}  // namespace engine
