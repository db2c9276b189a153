// The UI's share of the input stage: presses on buttons, sliders and
// scroll views, and the selected element. It runs before the scene's
// collider presses and claims every press it takes, from down to up.
//
//   auto* events = engine.system<EventSystem>();
//   if (events->hasSelection()) ... events->selected()->name() ...
//
// A press goes to the topmost element under it (the last one drawn) that has
// an enabled Button, Slider or ScrollView, within the viewports of the
// scroll views above it. Then:
// - an interactable button becomes selected and shows pressed; it clicks
//   when the press ends over it again. A press that drags more than
//   kDragThreshold pixels inside a scroll view scrolls it instead and does
//   not click;
// - a non-interactable button or slider takes the press and does nothing
//   with it (a scroll view around it still scrolls);
// - an interactable slider becomes selected and follows the press;
// - a scroll view's background drags its content.
// A press on the collider of a scene object whose sprite draws over the
// canvas (overCanvas: an open panel) is left to the scene.
// Any press that selects nothing (empty space, the scene, a scroll view's
// background) clears the selection, so that a control pressed once does not
// stay "selected" for behaviours that ask whether the UI holds the press.
//
// Touches are read like the pointer, but only while the pointer is neither
// held nor released, so a device that reports a finger both ways is not
// handled twice; a touch press claims the pointer flag all the same.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace engine {

class Engine;
class Button;
class Slider;
class ScrollView;
struct View;

class EventSystem : public System {
 public:
  static constexpr float kDragThreshold = 10;  // screen pixels

  explicit EventSystem(Engine& engine) : engine_(engine) {}

  // The selected element: null when none, or once it is destroyed.
  Object* selected() const { return selected_.get(); }
  bool hasSelection() const { return selected() != nullptr; }
  void select(Object* element) { selected_ = element; }
  void clearSelection() { selected_ = nullptr; }

  // The topmost element that would take a press at a screen point, or null.
  Object* pressTargetAt(Vec2 screen) const;
  bool pressing() const { return press_.has_value(); }

  void sceneStarted() override;
  void input() override;

 private:
  struct Hit {
    Object* object = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    ScrollView* scroll = nullptr;
  };
  struct Press {
    std::optional<int> finger;  // none: the pointer
    Vec2 start{};
    Ref<Button> button;  // set while the press may still click
    Ref<Slider> slider;
    Ref<ScrollView> scroll;  // what a drag scrolls
    Vec2 scrollStart{};
    bool dragging = false;
  };

  Hit hitAt(Vec2 screen) const;
  bool coveredByScene(Vec2 screen) const;
  void begin(Vec2 screen, std::optional<int> finger);
  void move(Vec2 screen);
  void end(Vec2 screen);
  void cancel();
  void readTouches();
  void layout();  // canvases follow the camera; scroll views and sliders place their parts

  // What each canvas was last laid out from (see layout_inputs.h).
  struct LaidOut {
    const Object* root = nullptr;
    std::vector<std::uint32_t> inputs;
    bool seen = false;
  };
  LaidOut* needsLayout(const Object& root, const View& view);  // null when nothing changed

  Engine& engine_;
  std::vector<LaidOut> laidOut_;
  std::vector<std::uint32_t> reading_;
  Ref<Object> selected_;
  std::optional<Press> press_;
};

}  // namespace engine
