// Shows one frame of a sprite collection, chosen by id or name. Sprite
// buttons switch frames by id; animators step through clips of frames.
#pragma once

#include <string>
#include <string_view>

#include "platform/sprites/sprite_base.h"

namespace engine {

class ToolkitSprite : public SpriteBase {
 public:
  SpriteRef collection;  // a collection file under the scenes folder

  const SpriteCollection* spriteCollection() const;  // null when the file is missing or bad

  // Show another frame. An id or name the collection lacks changes nothing
  // and writes a warning; the answer says whether the frame was found.
  bool setFrame(int id);
  bool setFrameByName(std::string_view name);
  int frameIdByName(std::string_view name) const;  // -1 when unknown

  int frameId() const;                   // -1 when no frame shows
  const std::string& frameName() const;  // empty when no frame shows

  const SpriteImage* image() const override;

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;

 private:
  const SpriteFrame* current() const;

  // The frame by name (names are unique in a collection); empty shows the
  // collection's first frame. A field, so copies show the same frame.
  std::string frame_;
  mutable std::string resolvedFor_;
  mutable const SpriteCollection* resolved_ = nullptr;
};

}  // namespace engine
