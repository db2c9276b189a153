// Presses on scene colliders. When the pointer goes down and the UI has not
// claimed it, the object whose collider (2D box or circle, or 3D box) is
// nearest the camera along the view ray through the pointer is pressed: its
// components get onPointerDown(), then onPointerDrag() every frame the
// pointer stays held, and onPointerUp() when it goes up, wherever it then
// is. A pressed object that is destroyed or deactivated gets nothing more.
// While the game is paused nothing is pressed, and a press under way is
// lifted (onPointerUp) in the first paused frame.
// 2D colliders sit at their object's world z.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace engine {

class Engine;

class PointerEvents : public System {
 public:
  explicit PointerEvents(Engine& engine) : engine_(engine) {}

  // The object a press at this screen point would reach, or null.
  Object* pick(Vec2 screen) const;
  Object* pressed() const { return pressed_.get(); }
  // Where the press being handled is on the screen: the pointer's position,
  // or that of the finger that pressed.
  Vec2 pressPosition() const { return position_; }

  void input() override;

 private:
  enum class Call { Down, Drag, Up };
  void send(Object& o, Call call);
  void readPointer();
  void readTouches();
  void release();

  Engine& engine_;
  Ref<Object> pressed_;
  std::optional<int> finger_;  // none: the pointer pressed
  Vec2 position_{};
};

}  // namespace engine
