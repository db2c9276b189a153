// A sprite collection: frames with an integer id and a name, each frame a
// sprite file, and the animation clips that play them. Collections are
// files under the scenes folder (docs/components/sprites.md has the format);
// the catalogue reads each one once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/sprites/sprite_size.h"

namespace engine {

// Sprites are drawn at 108 pixels a world unit: the reference camera shows
// 10 units on 1080 pixels, so art drawn for that screen keeps its size.
constexpr float kPixelsPerUnit = 108;

struct SpriteImage {
  std::string file;  // an .svg or .png file under the scenes folder
  PixelSize pixels;
  Vec2 worldSize() const { return {pixels.width / kPixelsPerUnit, pixels.height / kPixelsPerUnit}; }
};

struct SpriteFrame {
  int id = 0;         // >= 0, unique in the collection
  std::string name;   // unique in the collection
  SpriteImage image;  // the frame's picture
};

struct ClipFrame {
  int frameId = 0;
  std::string event;  // operation invoked on the animator's object when this frame shows; empty for none
};

struct SpriteClip {
  std::string name;
  std::vector<ClipFrame> frames;  // never empty
  float fps = 12;                 // > 0
  bool loop = true;               // false: stop on the last frame
};

class SpriteCollection {
 public:
  const std::string& path() const { return path_; }  // its file under the scenes folder
  const std::vector<SpriteFrame>& frames() const { return frames_; }
  const std::vector<SpriteClip>& clips() const { return clips_; }

  const SpriteFrame* frame(int id) const;  // null when unknown
  const SpriteFrame* frameNamed(std::string_view name) const;
  int idOf(std::string_view name) const;  // -1 when unknown
  const SpriteClip* clip(std::string_view name) const;

  // Reads a collection file; sizeOf gives a frame file's size. The error
  // names the file and the entry at fault, or is empty.
  using SizeOf = std::function<SizeResult(const std::string& file)>;
  static std::string load(const std::string& scenesDir, const std::string& path, const SizeOf& sizeOf,
                          SpriteCollection& out);

 private:
  std::string path_;
  std::vector<SpriteFrame> frames_;
  std::vector<SpriteClip> clips_;
};

}  // namespace engine
