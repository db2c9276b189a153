#include "platform/ui/layout_inputs.h"

#include <cstring>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

class Words {
 public:
  explicit Words(std::vector<std::uint32_t>& out) : out_(out) {}
  void add(float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    out_.push_back(w);
  }
  void add(Vec2 v) { add(v.x), add(v.y); }
  void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
  void add(Quat q) { add(q.x), add(q.y), add(q.z), add(q.w); }
  void add(bool b) { out_.push_back(b ? 1 : 0); }
  void add(std::size_t n) {
    auto wide = static_cast<std::uint64_t>(n);  // size_t has 32 bits on WebAssembly
    out_.push_back(static_cast<std::uint32_t>(wide)), out_.push_back(static_cast<std::uint32_t>(wide >> 32));
  }
  void add(const void* p) { add(reinterpret_cast<std::uintptr_t>(p)); }
  void transform(const Object& o) {
    add(o.localPosition());
    add(o.localRotation());
    add(o.localScale());
  }
  // Every transform from o up to the root: what a nested canvas's scale and position follow.
  void transformsToRoot(const Object& o) {
    for (const Object* p = &o; p; p = p->parent()) add(p), transform(*p);
    add(static_cast<const void*>(nullptr));
  }
  // What o's screen rect is made of: its UiRect and the transforms up to its canvas.
  void rect(const Object* o) {
    add(o);
    if (!o) return;
    const UiRect* r = o->get<UiRect>();
    add(r);
    if (r) add(r->size), add(r->pivot);
    const Object* p = o;
    for (; p && !p->get<Canvas>(); p = p->parent()) add(p), transform(*p);
    add(p);
  }

 private:
  std::vector<std::uint32_t>& out_;
};

// The old reading, kept for the benchmarks: every object under the canvas
// (down to the first inactive one on each branch), its components, and the
// fields of rects, scroll views and sliders.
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

const Object& rootOf(const Object& o) {
  const Object* p = &o;
  while (p->parent()) p = p->parent();
  return *p;
}

// The listed components of T under the root, each with whether it lays out;
// read(widget) adds what a widget that lays out depends on.
template <class T, class Read>
void readListed(const Engine& engine, const Object& root, Words& w, Read read) {
  const TypeInfo* type = engine.registry().info<T>();
  if (!type) return;
  for (Component* c : engine.listed(*type)) {
    if (&rootOf(c->object()) != &root) continue;
    bool laidOut = c->alive() && c->enabled() && c->object().activeInHierarchy();
    w.add(static_cast<const void*>(c));
    w.add(laidOut);
    if (laidOut) read(*static_cast<T*>(c));
  }
}

}  // namespace

void readLayoutInputs(const Engine& engine, const Object& canvasRoot, const View& view,
                      std::vector<std::uint32_t>& out) {
  out.clear();
  Words w(out);
  w.add(view.position);
  w.add(view.halfHeight);
  if (engine.settings().walkTreeEachStage) return readTree(canvasRoot, w);
  readListed<Canvas>(engine, canvasRoot, w, [&](const Canvas& c) { w.transformsToRoot(c.object()); });
  readListed<ScrollView>(engine, canvasRoot, w, [&](const ScrollView& s) {
    w.rect(&s.object());
    const UiRect* content = s.contentRect();
    w.rect(content ? &content->object() : nullptr);
    w.add(s.horizontal);
    w.add(s.vertical);
    w.add(s.normalizedPosition());
  });
  readListed<Slider>(engine, canvasRoot, w, [&](const Slider& s) {
    w.rect(&s.object());
    w.add(s.minValue);
    w.add(s.maxValue);
    w.add(s.value());
    w.rect(s.fill.get());
    w.rect(s.handle.get());
  });
}

}  // namespace engine
