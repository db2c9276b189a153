/*
 * Resolves a collection path and a frame name to the picture to show. The id, name and image
 * getters go through current(), which goes through the cached spriteCollection(); the setters only
 * change frame_, so the next getter call sees the new frame.
 */
#include "platform/sprites/toolkit_sprite.h"

#include "platform/core/engine.h"

namespace engine {

const SpriteCollection* ToolkitSprite::spriteCollection() const {
  if (collection.empty()) return nullptr;
  // The cache is keyed by path, so assigning another collection takes effect on the next call. A
  // null result isn't kept: a failed path is asked for again each time.
  if (resolvedFor_ != collection.path || !resolved_) {
    SpriteCatalog* c = catalog();
    resolved_ = c ? c->collection(collection.path) : nullptr;
    resolvedFor_ = collection.path;
  }
  return resolved_;
}

const SpriteFrame* ToolkitSprite::current() const {
  const SpriteCollection* c = spriteCollection();
  if (!c) return nullptr;
  // An empty name relies on a loaded collection having at least one frame.
  return frame_.empty() ? &c->frames().front() : c->frameNamed(frame_);
}

bool ToolkitSprite::setFrame(int id) {
  const SpriteCollection* c = spriteCollection();
  const SpriteFrame* f = c ? c->frame(id) : nullptr;
  if (!f) {
    engine().log().warning("object \"" + object().name() + "\": no frame id " + std::to_string(id) + " in " +
                           (collection.empty() ? std::string("its (unset) collection") : collection.path));
    return false;
  }
  // Storing the name, not the id, means the frame is looked up by name again if the collection
  // changes.
  frame_ = f->name;
  return true;
}

bool ToolkitSprite::setFrameByName(std::string_view name) {
  int id = frameIdByName(name);
  if (id < 0) {
    engine().log().warning("object \"" + object().name() + "\": no frame \"" + std::string(name) + "\" in " +
                           (collection.empty() ? std::string("its (unset) collection") : collection.path));
    return false;
  }
  return setFrame(id);
}

int ToolkitSprite::frameIdByName(std::string_view name) const {
  const SpriteCollection* c = spriteCollection();
  return c ? c->idOf(name) : -1;
}

int ToolkitSprite::frameId() const {
  const SpriteFrame* f = current();
  return f ? f->id : -1;
}

const std::string& ToolkitSprite::frameName() const {
  // The function returns a reference, so the empty answer needs a string that outlives the call.
  static const std::string kNone;
  const SpriteFrame* f = current();
  return f ? f->name : kNone;
}

const SpriteImage* ToolkitSprite::image() const {
  const SpriteFrame* f = current();
  return f ? &f->image : nullptr;
}

void ToolkitSprite::fields(FieldVisitor& v) {
  v("collection", collection);
  v("frame", frame_);
  baseFields(v);
}

void ToolkitSprite::observe(FieldVisitor& v) {
  fields(v);
  // These are the resolved values: with frame_ empty they still report the first frame's id and
  // name.
  int id = frameId();
  std::string name = frameName();
  v("frameId", id);
  v("frameName", name);
  observeBounds(v);
}

Component::FieldError ToolkitSprite::checkFields() const {
  if (collection.empty()) return {"collection", "a toolkit sprite needs a collection file"};
  SpriteCatalog* c = catalog();
  if (!c) return {};
  std::string error;
  // Asks the catalogue directly instead of spriteCollection() to get the error text.
  const SpriteCollection* sc = c->collection(collection.path, &error);
  if (!sc) return {"collection", error};
  if (!frame_.empty() && !sc->frameNamed(frame_))
    return {"frame", "no frame \"" + frame_ + "\" in " + collection.path};
  return {};
}

}  // namespace engine
