/*
 * Resolves sprite references to pictures and collections, reading each path on first request and
 * answering from the maps afterwards. Plain files go through file(); collections measure their
 * frames through it too, so both share one set of sizes. Failures are kept like successes, so a
 * bad path is not tried again and a file changed later is not noticed.
 */
#include "platform/sprites/sprite_catalog.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/scene_path.h"

namespace engine {

const SpriteCatalog::ImageEntry& SpriteCatalog::file(std::string_view path) {
  auto it = images_.find(path);
  if (it != images_.end()) return it->second;
  ImageEntry entry;
  entry.image.file = std::string(path);
  // A path that whyOutsideScenes() objects to is never opened; its reason becomes the entry's
  // error.
  std::string outside = whyOutsideScenes(dir_, path);
  SizeResult size = outside.empty() ? readSpriteSize((std::filesystem::path(dir_) / path).string())
                                    : SizeResult{{}, outside};
  entry.image.pixels = size.size;
  if (size.refused) {
    // Drawn empty: the scene still loads.
    if (log_)
      log_->warning("sprite \"" + std::string(path) + "\" is refused (" + size.error +
                    "); it is drawn empty");
    // The error stays empty, which is how image() can return null for this entry without reporting
    // a fault.
    entry.refused = true;
  } else {
    entry.error = size.error;
  }
  return images_.emplace(std::string(path), std::move(entry)).first->second;
}

const SpriteImage* SpriteCatalog::image(std::string_view ref, std::string* error) {
  // "sprites/pan.json#mix3" splits at the first '#' into the collection "sprites/pan.json" and the
  // frame "mix3"; without a '#' the whole reference is a file.
  std::size_t hash = ref.find('#');
  if (hash == std::string_view::npos) {
    const ImageEntry& e = file(ref);
    if (e.refused) return nullptr;
    if (e.error.empty()) return &e.image;
    if (error) *error = "sprite \"" + std::string(ref) + "\": " + e.error;
    return nullptr;
  }
  const SpriteCollection* c = collection(ref.substr(0, hash), error);
  if (!c) return nullptr;
  std::string_view name = ref.substr(hash + 1);
  const SpriteFrame* f = c->frameNamed(name);
  if (!f) {
    if (error) *error = "no frame \"" + std::string(name) + "\" in " + c->path();
    return nullptr;
  }
  return &f->image;
}

const SpriteCollection* SpriteCatalog::collection(std::string_view path, std::string* error) {
  auto it = collections_.find(path);
  if (it == collections_.end()) {
    CollectionEntry entry;
    std::string p(path);
    if (!p.ends_with(".json")) {
      entry.error = "\"" + p + "\" is not a collection file (.json)";
    } else if (std::string outside = whyOutsideScenes(dir_, p); !outside.empty()) {
      entry.error = outside;
    } else {
      auto made = std::make_unique<SpriteCollection>();
      entry.error = SpriteCollection::load(
          dir_, p,
          [this](const std::string& f) {
            // Going through file() means a picture used by several frames or collections is
            // measured once.
            const ImageEntry& e = file(f);
            return SizeResult{e.image.pixels, e.error};
          },
          *made);
      // A null collection marks a failed load, so a partly read one is never kept.
      if (entry.error.empty()) entry.collection = std::move(made);
    }
    it = collections_.emplace(std::move(p), std::move(entry)).first;
  }
  if (!it->second.collection && error) *error = it->second.error;
  return it->second.collection.get();
}

}  // namespace engine
