// A sprite button: a toolkit sprite with a collider that reacts to a touch
// or mouse press landing on it first, shows its down frame and grows while
// held over it, and on release over it invokes the operation ActionUp on
// targetObject (with itemNumber as the argument when that is not 0).
// Disabling the behaviour stops new presses; one being handled runs on.
// However small its picture, it takes presses over at least a fingertip
// (kMinTouchPixels square on the reference screen): its collider grows to
// that, centred where it was (but clear of the banner strip), as the
// button's scale and camera require.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/camera.h"
#include "platform/core/registry.h"
#include "platform/physics/geometry.h"
#include "platform/sprites/toolkit_sprite.h"
#include "platform/ui/ui_rect.h"

namespace game {

class SpriteButton : public engine::Behaviour {
 public:
  using Listener = std::function<void(SpriteButton&)>;

  engine::ComponentRef<engine::Camera> viewCamera;  // unset: found at set-up
  std::string buttonDownSprite = "button_down";
  std::string buttonUpSprite = "button_up";
  std::string buttonPressedSprite = "button_up";
  int itemNumber = 0;  // 0 sends no argument
  // Resolved at set-up; -1 leaves the sprite as it is.
  int buttonDownSpriteId = -1, buttonUpSpriteId = -1, buttonPressedSpriteId = -1;
  // Clips under the scenes folder ("sounds/click.wav"); empty plays nothing.
  std::string buttonDownSound, buttonUpSound, buttonPressedSound;
  engine::ObjectRef targetObject;
  std::string ActionDown, ActionUp;
  // Listeners, each handed the button; code subscribes, scenes cannot.
  std::vector<Listener> ButtonPressedEvent, ButtonAutoFireEvent, ButtonDownEvent, ButtonUpEvent;
  engine::ComponentRef<engine::ToolkitSprite> sprite;  // the button's own, found at set-up
  bool buttonDown = false;
  float targetScale = 1.1f;
  float scaleTime = 0.05f;       // real seconds
  float pressedWaitTime = 0.3f;  // real seconds

  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;
  FieldError checkFields() const override;
  void awake() override;   // set-up, when the button is created
  void update() override;  // press detection

  // Where presses land on the reference screen: the collider's box seen
  // through the button's camera; none without a collider.
  std::optional<engine::Rect> touchRect() const;

 private:
  struct ScaleChange {
    float from, to;
    double startedAt;
  };

  engine::Sequence handlePress(int fingerId);
  ScaleChange beginScale(float from, float to) const;
  bool stepScale(const ScaleChange& s);                           // true once the change is done
  bool pointerState(int fingerId, engine::Vec2& position) const;  // false when released
  bool pressLandsOnButton(engine::Vec2 screen) const;
  std::optional<float> hitOwnCollider(engine::Vec2 screen, float reach) const;
  engine::Ray rayThrough(engine::Vec2 screen) const;
  engine::View view() const;
  void keepTouchSize();
  void play(const std::string& clip);
  void showFrame(int id);
  void raise(std::vector<Listener>& listeners);

  bool over_ = false;
  engine::Vec3 restScale_{1, 1, 1};
  struct Designed {
    engine::Vec3 size, centre;
  };
  std::optional<Designed> designed_;  // the collider before any growing
  // What the grown collider was worked out from: the local placement of the
  // button and of each object above it, and the view. While none of it
  // changes, the collider stays as it is.
  struct Placement {
    const engine::Object* object;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale;
  };
  std::vector<Placement> seenChain_;
  std::optional<engine::View> seenView_;
  bool placementChanged();
};

}  // namespace game
