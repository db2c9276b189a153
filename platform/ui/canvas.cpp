/*
 * Pins canvases to the camera and flattens the trees under them into one list of elements.
 * uiElements takes the active canvases, keeps the enabled outermost ones, sorts them and walks
 * each tree, carrying down a clip rect that scroll views narrow. The list is rebuilt on each call
 * and holds plain pointers, so use it only while the objects live.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <functional>

#include "platform/core/engine.h"
#include "platform/ui/scroll_view.h"

namespace engine {

void Canvas::awake() { follow(engine().view()); }

void Canvas::follow(const View& view) {
  Object& o = object();
  o.setPosition({view.position.x, view.position.y, o.position().z});
  o.setRotation(Quat{});
  // One unit per screen pixel, y pointing down as screen positions do.
  float unit = 1 / view.pixelsPerUnit();
  Vec3 want{unit, -unit, 1};
  // Dividing by the parent's scale leaves the wanted scale in the world: at 100 pixels per unit
  // under a parent scaled by 2, x becomes 0.01 / 2 = 0.005. A parent scale of 0 would give
  // infinity, so that axis is left undivided.
  Vec3 above = o.parent() ? o.parent()->lossyScale() : Vec3{1, 1, 1};
  auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
  o.setLocalScale({safeDiv(want.x, above.x), safeDiv(want.y, above.y), safeDiv(want.z, above.z)});
}

Canvas* canvasOf(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (Canvas* c = p->get<Canvas>()) return c;
  return nullptr;
}

std::vector<Component*> activeCanvases(const Engine& engine) {
  std::vector<Component*> out;
  const TypeInfo* type = engine.registry().info<Canvas>();
  if (!type) return out;
  for (Component* c : engine.listed(*type))
    if (c->object().activeInHierarchy()) out.push_back(c);
  return out;
}

std::vector<UiElement> uiElements(const Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Component* listed : activeCanvases(engine)) {
    auto* c = static_cast<Canvas*>(listed);
    const Object* above = c->object().parent();
    // A canvas inside another one is walked as part of the outer one.
    if (c->enabled() && !(above && canvasOf(*above))) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  std::vector<UiElement> out;
  std::function<void(const Object&, const Rect&)> walk = [&](const Object& o, const Rect& clip) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
      Object& child = *o.child(i);
      if (!child.alive() || !child.activeSelf()) continue;
      Rect inner = clip;
      if (UiRect* ui = child.get<UiRect>()) {
        Rect r = ui->screenRect();
        // The scroll view's own element keeps the outer clip; the narrowed one applies from its
        // children down.
        out.push_back({&child, ui, r, clip});
        // A scroll view shows its content only inside its own rect.
        if (ScrollView* s = child.get<ScrollView>(); s && s->enabled()) inner = clip.intersect(r);
      }
      // An object without a UiRect adds no element, but its children are still walked.
      walk(child, inner);
    }
  };
  for (Canvas* c : canvases) walk(c->object(), Rect{0, 0, kScreenWidth, kScreenHeight});
  return out;
}

}  // namespace engine
