/*
 * Flattens what a canvas layout depends on into 32-bit words, so that two states can be compared
 * with a plain vector comparison. The view comes first, then the tree from parent to child. Words
 * does the encoding, and readTree decides what is recorded and where a branch stops.
 */
#include "platform/ui/layout_inputs.h"

#include <cstring>

#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

class Words {
 public:
  explicit Words(std::vector<std::uint32_t>& out) : out_(out) {}
  // Copies the bits instead of converting, so the tiniest change is noticed. A NaN also matches
  // itself this way, where comparing floats would report a change every time.
  void add(float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    out_.push_back(w);
  }
  void add(Vec2 v) { add(v.x), add(v.y); }
  void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
  void add(Quat q) { add(q.x), add(q.y), add(q.z), add(q.w); }
  void add(bool b) { out_.push_back(b ? 1 : 0); }
  // Low half first, then high: 0x100000002 becomes 2, 1.
  void add(std::size_t n) {
    out_.push_back(static_cast<std::uint32_t>(n)), out_.push_back(static_cast<std::uint32_t>(n >> 32));
  }
  void add(const void* p) { add(reinterpret_cast<std::uintptr_t>(p)); }
  void transform(const Object& o) {
    add(o.localPosition());
    add(o.localRotation());
    add(o.localScale());
  }

 private:
  std::vector<std::uint32_t>& out_;
};

void readTree(const Object& o, Words& w) {
  w.add(static_cast<const void*>(&o));
  // Recorded before the early return, so switching an object on or off changes the list even
  // though nothing below it is read.
  w.add(o.alive() && o.activeSelf());
  if (!o.alive() || !o.activeSelf()) return;
  w.transform(o);
  for (auto& c : o.components()) {
    w.add(static_cast<const void*>(c.get()));
    w.add(c->alive() && c->enabled());
    if (!c->alive() || !c->enabled()) continue;
    Component* comp = c.get();
    if (auto* r = componentAs<UiRect>(comp)) {
      w.add(r->size);
      w.add(r->pivot);
    } else if (auto* s = componentAs<ScrollView>(comp)) {
      // The content is reached by reference and need not be in a branch this walk enters, so its
      // transform is added here too.
      const Object* content = s->content.get();
      w.add(static_cast<const void*>(content));
      if (content) w.transform(*content);
      w.add(s->horizontal);
      w.add(s->vertical);
      w.add(s->normalizedPosition());
    } else if (auto* s = componentAs<Slider>(comp)) {
      w.add(s->minValue);
      w.add(s->maxValue);
      // The constrained value is what layout uses, so wholeNumbers needs no word of its own.
      w.add(s->value());
      for (const Object* part : {s->fill.get(), s->handle.get()}) {
        w.add(static_cast<const void*>(part));
        if (part) w.transform(*part);
      }
    }
  }
  // The count marks where one object's children end, so trees of different shape do not produce
  // the same run of words.
  w.add(o.childCount());
  for (std::size_t i = 0; i < o.childCount(); ++i) readTree(*o.children()[i], w);
}

}  // namespace

void readLayoutInputs(const Object& canvasRoot, const View& view, std::vector<std::uint32_t>& out) {
  // Clearing keeps the vector's capacity, so a list reused each frame seldom allocates.
  out.clear();
  Words w(out);
  w.add(view.position);
  w.add(view.halfHeight);
  readTree(canvasRoot, w);
}

}  // namespace engine
