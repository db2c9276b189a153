// A screen-space UI: the Canvas on a root object spans the whole 1920 x 1080
// reference screen, and the UI elements under it (objects with a UiRect)
// are laid out in its pixels.
//
// The canvas keeps its own transform fixed to the main camera (centred on
// it, one unit per screen pixel, y down), so the world position of every
// element is the world point under it on screen. Its scene-file position,
// rotation and scale are overwritten.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

namespace engine {

class Engine;
struct View;

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // canvases with a higher order draw on top and take presses first

  void fields(FieldVisitor& v) override { v("sortingOrder", sortingOrder); }
  void awake() override;

  // Puts the canvas transform under the camera of the view.
  void follow(const View& view);
};

// The canvas an object belongs to: the nearest one at or above it, or null.
Canvas* canvasOf(const Object& o);

// The canvases of active objects, in scene order.
std::vector<Component*> activeCanvases(const Engine& engine);

// One UI element as it is drawn: its rect and the part of the screen it may
// draw in and take presses in (the viewports of the scroll views above it).
struct UiElement {
  Object* object = nullptr;
  UiRect* ui = nullptr;
  Rect rect;
  Rect clip;
};

// Every active UI element in drawing order: canvases by sorting order (ties
// in scene order), each depth first in tree order. Later elements draw on
// top of earlier ones and take presses before them.
std::vector<UiElement> uiElements(const Engine& engine);

}  // namespace engine
