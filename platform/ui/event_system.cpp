/*
 * Turns pointer and touch input into clicks, slider changes and scrolling. Each input() call first
 * brings the layout up to date, since hit tests read the rects it produces, then feeds a press
 * through begin, move and end, or cancel. press_ carries that press from frame to frame, and while
 * it is set other fingers are ignored. needsLayout compares a canvas's current inputs with the
 * stored ones, so an unchanged canvas is not laid out again.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/pointer_events.h"
#include "platform/sprites/sprite_base.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_inputs.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/touch_size.h"

namespace engine {

namespace {

ScrollView* scrollAround(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (ScrollView* s = p->get<ScrollView>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

}  // namespace

EventSystem::Hit EventSystem::hitAt(Vec2 screen) const {
  std::vector<UiElement> elements = uiElements(engine_);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Object& o = *it->object;
    Button* b = o.get<Button>();
    bool isButton = b && b->isActiveAndEnabled();
    // A button smaller than a fingertip takes presses over a fingertip's size.
    Rect area = isButton ? grownToTouchSize(it->rect) : it->rect;
    // The clip is tested apart from the grown area, so a small button scrolled out of its viewport
    // cannot be pressed through its extra margin.
    if (!area.contains(screen) || !it->clip.contains(screen)) continue;
    if (isButton) return {&o, b, nullptr, nullptr};
    if (Slider* s = o.get<Slider>(); s && s->isActiveAndEnabled()) return {&o, nullptr, s, nullptr};
    // With both axes off, a scroll view lets the press fall through to what lies beneath.
    if (ScrollView* s = o.get<ScrollView>(); s && s->isActiveAndEnabled() && (s->horizontal || s->vertical))
      return {&o, nullptr, nullptr, s};
  }
  return {};
}

Object* EventSystem::pressTargetAt(Vec2 screen) const { return hitAt(screen).object; }

void EventSystem::sceneStarted() {
  cancel();
  // The marks are keyed by object address, which an object of the new scene could reuse.
  laidOut_.clear();
  layout();
}

namespace {

// An object's components run before its children's, so a slider is placed after the canvas above
// it has moved.
void layoutTree(Object& o, const View& view) {
  if (!o.alive() || !o.activeSelf()) return;
  for (auto& c : o.components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (auto* canvas = componentAs<Canvas>(c.get()))
      canvas->follow(view);
    else if (auto* scroll = componentAs<ScrollView>(c.get()))
      scroll->layout();
    else if (auto* slider = componentAs<Slider>(c.get()))
      slider->layout();
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) layoutTree(*o.children()[i], view);
}

}  // namespace

void EventSystem::layout() {
  // The UI lives under canvases on root objects, so the rest of the scene
  // (often most of it) is not walked every frame.
  View view = engine_.view();
  for (LaidOut& l : laidOut_) l.seen = false;
  const TypeInfo* canvasType = engine_.registry().info<Canvas>();
  static const std::vector<Component*> none;
  const std::vector<Component*>& canvases = canvasType ? engine_.listed(*canvasType) : none;
  const Object* last = nullptr;
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    Object& root = canvases[i]->object();
    // Each root with a canvas once, in scene order.
    if (root.parent() || &root == last || !root.alive() || !root.activeInHierarchy()) continue;
    last = &root;
    if (LaidOut* mark = needsLayout(root, view)) {
      layoutTree(root, view);
      // What it reads now, the parts it moved included, is the new mark.
      readLayoutInputs(engine_, root, view, mark->inputs);
    }
  }
  // Roots not met in this pass, such as inactive ones, lose their mark and are laid out afresh
  // when they return.
  std::erase_if(laidOut_, [](const LaidOut& l) { return !l.seen; });
}

// The returned pointer goes into laidOut_, so it holds only until the next call, which may insert
// and reallocate.
EventSystem::LaidOut* EventSystem::needsLayout(const Object& root, const View& view) {
  readLayoutInputs(engine_, root, view, reading_);
  auto it = std::find_if(laidOut_.begin(), laidOut_.end(), [&](const LaidOut& l) { return l.root == &root; });
  if (it == laidOut_.end()) it = laidOut_.insert(laidOut_.end(), LaidOut{&root, {}, false});
  it->seen = true;
  return it->inputs == reading_ ? nullptr : &*it;
}

void EventSystem::input() {
  layout();
  Input& in = engine_.input();
  bool claimed = false;
  if (in.pointerDown()) {
    cancel();
    begin(in.pointerPosition(), std::nullopt);
  } else if (press_ && !press_->finger) {
    claimed = true;  // the release belongs to the press that began on the UI
    if (in.pointerHeld())
      move(in.pointerPosition());
    else
      end(in.pointerPosition());
  }
  if (!in.pointerHeld() && !in.pointerUp()) {
    // Noted before readTouches, which may end the press: the frame in which the finger lifts is
    // still claimed.
    claimed = claimed || (press_ && press_->finger);
    readTouches();
  }
  if (claimed || press_) in.claimPointer();
}

void EventSystem::readTouches() {
  const auto& touches = engine_.input().touches();
  if (press_) {
    if (!press_->finger) return;
    for (const Touch& t : touches)
      if (t.fingerId == *press_->finger) {
        if (t.phase == TouchPhase::Ended)
          end(t.position);
        else if (t.phase == TouchPhase::Cancelled)
          cancel();
        else
          move(t.position);
        return;
      }
    cancel();  // the finger went without a word
    return;
  }
  // A touch that lands on nothing leaves press_ unset, so the next new touch is tried: with one
  // finger on empty space and another on a button, the button gets the press.
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began) {
      begin(t.position, t.fingerId);
      if (press_) return;
    }
}

bool EventSystem::coveredByScene(Vec2 screen) const {
  auto* presses = engine_.system<PointerEvents>();
  Object* hit = presses ? presses->pick(screen) : nullptr;
  if (!hit) return false;
  for (SpriteBase* sprite : hit->getAll<SpriteBase>())
    if (sprite->overCanvas && sprite->isActiveAndEnabled()) return true;
  return false;
}

void EventSystem::begin(Vec2 screen, std::optional<int> finger) {
  // A scene object drawn over the canvas (an open panel) takes the press.
  Hit hit = coveredByScene(screen) ? Hit{} : hitAt(screen);
  if (!hit.object) {
    clearSelection();
    return;
  }
  Press p;
  p.finger = finger;
  p.start = screen;
  if (hit.button) {
    if (hit.button->interactable) {
      select(hit.object);
      hit.button->pressed_ = true;
      p.button = hit.button;
    } else {
      clearSelection();
    }
    p.scroll = scrollAround(*hit.object);
    p.dragging = !p.button;  // nothing to click: a scroll view around it may as well drag at once
  } else if (hit.slider) {
    if (hit.slider->interactable) {
      select(hit.object);
      hit.slider->setFromScreen(screen);
      p.slider = hit.slider;
    } else {
      clearSelection();
    }
  } else {
    clearSelection();
    p.scroll = hit.scroll;
    p.dragging = true;
  }
  // move() passes the whole distance since the press, so a drag needs the position it began from,
  // not the latest one.
  if (ScrollView* s = p.scroll.get()) p.scrollStart = s->normalizedPosition();
  // Set for non-interactable controls too, so input() claims their press as well.
  press_ = p;
}

void EventSystem::move(Vec2 screen) {
  Press& p = *press_;
  if (Slider* s = p.slider.get()) {
    if (s->acceptsPress()) s->setFromScreen(screen);
    return;
  }
  Vec2 delta{screen.x - p.start.x, screen.y - p.start.y};
  if (Button* b = p.button.get()) {
    // Moving by (6, 8) is exactly 10 pixels and may still click; (8, 8) is about 11.3 and scrolls.
    // Clearing p.button is final: coming back over the button does not restore the click.
    if (p.scroll && std::hypot(delta.x, delta.y) > kDragThreshold) {
      // The press turned into a scroll: the button lets go without a click.
      b->pressed_ = false;
      p.button = nullptr;
      p.dragging = true;
    } else {
      // Off the button the press only looks released; sliding back shows it pressed again.
      b->pressed_ = hitAt(screen).button == b;
    }
  }
  if (ScrollView* s = p.scroll.get(); s && p.dragging && s->isActiveAndEnabled())
    s->drag(p.scrollStart, delta);
}

void EventSystem::end(Vec2 screen) {
  Ref<Button> button = press_->button;
  // Dropped before the click, so an operation that asks pressing() gets false; the button was
  // copied out first for that reason.
  press_.reset();
  Button* b = button.get();
  if (!b) return;
  b->pressed_ = false;
  // Checked again because the button may have been disabled, or moved from under the press, while
  // it was held.
  if (b->acceptsPress() && hitAt(screen).button == b) b->click();
}

void EventSystem::cancel() {
  if (press_)
    if (Button* b = press_->button.get()) b->pressed_ = false;
  press_.reset();
}

}  // namespace engine
