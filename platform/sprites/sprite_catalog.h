// What each sprite file and collection under the scenes folder holds, read
// once and kept by path. Sizes come from the file headers (sprite_size.h),
// so headless runs know every sprite's bounds without loading a picture.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sprites/sprite_collection.h"
#include "platform/sprites/sprite_size.h"

namespace engine {

class Log;

class SpriteCatalog {
 public:
  explicit SpriteCatalog(std::string scenesDir, Log* log = nullptr) : dir_(std::move(scenesDir)), log_(log) {}
  SpriteCatalog(const SpriteCatalog&) = delete;
  SpriteCatalog& operator=(const SpriteCatalog&) = delete;

  const std::string& scenesDir() const { return dir_; }

  // The picture a sprite reference shows: "art/pan.svg", or a frame of a
  // collection, "sprites/pan.json#mix3". Null when it shows nothing; error
  // (when given) then says why. Pointers stay valid for the catalogue's life.
  const SpriteImage* image(std::string_view ref, std::string* error = nullptr);
  // A collection file under the scenes folder; null as above.
  const SpriteCollection* collection(std::string_view path, std::string* error = nullptr);

 private:
  struct ImageEntry {
    SpriteImage image;
    std::string error;
    bool refused = false;  // past the size limits: shows nothing, and is no error
  };
  struct CollectionEntry {
    std::unique_ptr<SpriteCollection> collection;
    std::string error;
  };
  const ImageEntry& file(std::string_view path);

  std::string dir_;
  Log* log_;
  std::map<std::string, ImageEntry, std::less<>> images_;  // std::map: entries never move
  std::map<std::string, CollectionEntry, std::less<>> collections_;
};

}  // namespace engine
