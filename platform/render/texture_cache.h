// Pictures from the scenes folder as textures of one SDL renderer, cached by
// file and pixel size. SVG files are rasterised at the size they are drawn
// at (so nothing is stretched at run time); PNG files are loaded once.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Log;

// A band of rows of a picture whose columns [left, right) are all fully
// opaque: that part may be copied without blending.
struct OpaqueBand {
  int top = 0, bottom = 0, left = 0, right = 0;
};

struct Texture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;            // every pixel fully opaque: may be copied without blending
  std::vector<OpaqueBand> bands;  // for pictures with some transparency
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::string scenesDir, Log* log);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture's own size in pixels (an SVG's width and height); zero when
  // the file cannot be read (one warning per file).
  struct Size {
    int width = 0, height = 0;
  };
  Size naturalSize(const std::string& file);

  // The picture for drawing at about width x height output pixels; null
  // when the file cannot be read. SVG rasters snap to a few sizes, so a
  // tweened scale does not rasterise every frame.
  const Texture* get(const std::string& file, int width, int height);

  // Keeps SVG rasters in this folder too, by the file's content and the
  // size, so that the next run copies them instead of rasterising; an
  // entry that does not check out is made again. Empty: memory only.
  void setDiskCache(std::string folder) { diskCache_ = std::move(folder); }
  struct DiskStats {
    int hits = 0, made = 0, rebuilt = 0;  // rebuilt: a bad entry was found and replaced
  };
  const DiskStats& diskStats() const { return diskStats_; }

  // On: get() notes the SVG rasters it would make and answers null, so a
  // draw lists a frame's pictures without rasterising them.
  void setListOnly(bool on) { listOnly_ = on; }
  struct Wanted {
    std::string file;
    int width = 0, height = 0;
  };
  const std::vector<Wanted>& wanted() const { return wanted_; }
  // A raster of a listed picture made elsewhere, taken over (and freed) here.
  void adopt(const Wanted& raster, SDL_Surface* surface);

  // A fresh raster of the file at exactly width x height (ARGB8888), for
  // code that changes pixels; the caller frees it. Null when unreadable.
  SDL_Surface* loadSurface(const std::string& file, int width, int height) {
    return load(file, width, height);
  }

  // Output pixels per reference pixel: SVG rasters snap to steps of it.
  void setOutputScale(float scale) { outputScale_ = scale > 0 ? scale : 1; }

  // Frees rasters unused for a while once the cache is large.
  void endFrame();
  // Frees every raster not drawn since the last endFrame (a scene left).
  void releaseUnused();

  // Every live cache of the process together, for the memory statistics.
  struct Totals {
    std::size_t textures = 0, bytes = 0;
  };
  static Totals totals();
  std::size_t size() const { return textures_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Texture texture;
    std::int64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  using Key = std::tuple<std::string, int, int>;
  bool isSvg(const std::string& file) const;
  SDL_Surface* load(const std::string& file, int width, int height);
  SDL_Surface* rasterise(const std::string& file, const std::string& svg, int width, int height);
  void fail(const std::string& file, const char* why);
  Texture upload(SDL_Surface* surface);
  const Texture* keep(const Key& key, SDL_Surface* surface);  // uploads and frees surface

  SDL_Renderer* renderer_;
  std::string scenesDir_;
  Log* log_;
  std::map<std::string, Size, std::less<>> sizes_;
  std::map<Key, Entry> textures_;
  std::set<std::string, std::less<>> failed_;    // warned about once
  std::set<std::string, std::less<>> rastered_;  // files with a raster made at some size
  std::set<std::string, std::less<>> refused_;   // over the raster budget: never drawn
  std::int64_t frame_ = 0;
  std::size_t bytes_ = 0;
  float outputScale_ = 1;
  std::string diskCache_;
  DiskStats diskStats_;
  bool listOnly_ = false;
  std::vector<Wanted> wanted_;
};

}  // namespace engine
