#include "presentation/tutorial_hand.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/pref_store.h"
#include "platform/media/line_renderer.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/ui_rect.h"

namespace game {

namespace {

constexpr std::string_view kMotions[] = {"drag", "stir", "tap", "hold"};
constexpr float kPressed = 0.85f;     // the hand's size while its finger is down
constexpr float kLift = 0.3f;         // world units the finger rises between presses
constexpr float kStirSwing = 0.35f;   // world units either side of the stir's end
constexpr float kScreenInset = 0.2f;  // a start this close to the edge counts as off screen

float smooth(float k) {
  k = std::fmin(std::fmax(k, 0.f), 1.f);
  return k * k * (3 - 2 * k);
}

engine::Vec3 along(engine::Vec3 a, engine::Vec3 b, float k) { return a + (b - a) * k; }

}  // namespace

std::string gestureKey(std::string_view gesture) { return "Tutorial_" + std::string(gesture); }

bool gestureDone(const engine::PrefStore& prefs, std::string_view gesture) {
  return prefs.get(gestureKey(gesture)) == 1;
}

void markGestureDone(engine::PrefStore& prefs, std::string_view gesture) {
  if (!gestureDone(prefs, gesture)) prefs.set(gestureKey(gesture), 1);
}

void TutorialHand::fields(engine::FieldVisitor& v) {
  v("gesture", gesture);
  v("motion", motion, kMotions);
  v("target", target);
  v("from", from);
  v("toward", toward);
  v("to", to);
  v("delay", delay);
  v("after", after);
  v("doneWhenTagged", doneWhenTagged);
}

void TutorialHand::observe(engine::FieldVisitor& v) {
  fields(v);
  bool on = shown();
  v("shown", on);
}

engine::Component::FieldError TutorialHand::checkFields() const {
  if (gesture.empty()) return {"gesture", "must name the gesture"};
  if (!std::isfinite(delay) || delay < 0) return {"delay", "must be 0 seconds or more"};
  return {};
}

void TutorialHand::start() {
  show(false);
  restScale_ = object().localScale();
}

void TutorialHand::update() {
  if (gone_) return;
  if (!doneWhenTagged.empty() && !findWithTag(doneWhenTagged).empty()) markGestureDone(prefs(), gesture);
  if (gestureDone(prefs(), gesture)) {
    show(false);
    gone_ = true;
    destroy(object());
    return;
  }
  waited_ += clock().deltaTime();
  Path path;
  if (!ready() || !findPath(path)) {
    show(false);
    phase_ = 0;
    return;
  }
  show(true);
  pose(path);
  phase_ += clock().deltaTime();
}

bool TutorialHand::ready() const {
  return waited_ >= delay && (after.empty() || gestureDone(prefs(), after)) && !input().pointerHeld() &&
         !clock().paused();
}

bool TutorialHand::shown() const {
  auto* sprite = object().get<engine::SpriteRenderer>();
  return sprite && sprite->enabled() && object().activeInHierarchy();
}

void TutorialHand::show(bool on) {
  if (auto* sprite = object().get<engine::SpriteRenderer>()) sprite->setEnabled(on);
  if (auto* trail = object().get<engine::LineRenderer>(); trail && !on) trail->setPositionCount(0);
}

bool TutorialHand::findPath(Path& path) const {
  // An end on an object follows it (a canvas card by its place on the screen);
  // an object that is missing or hidden keeps the hand away.
  auto anchor = [this](const std::string& name, engine::Vec3 offset, engine::Vec3& out) {
    if (name.empty()) {
      out = offset;
      return true;
    }
    engine::Object* o = find(name);
    if (!o || !o->activeInHierarchy()) return false;
    if (auto* rect = o->get<engine::UiRect>())
      out = engine().view().screenToWorld(rect->screenRect().centre()) + offset;
    else
      out = o->position() + offset;
    return true;
  };
  if (!anchor(target, from, path.from)) return false;
  if (!anchor(toward, to, path.to)) return false;
  const engine::View view = engine().view();
  const float halfHeight = view.halfHeight - kScreenInset;
  const float halfWidth = view.halfHeight * engine::kScreenWidth / engine::kScreenHeight - kScreenInset;
  return std::fabs(path.from.x - view.position.x) < halfWidth &&
         std::fabs(path.from.y - view.position.y) < halfHeight;
}

void TutorialHand::pose(const Path& path) {
  // Each motion is a loop of a few seconds: where the fingertip is, and
  // whether it presses (the hand shrinks a little while it does).
  engine::Vec3 at = path.from;
  bool pressed = false;
  const engine::Vec3 up{0, kLift, 0};
  switch (motion) {
    case Drag: {
      float t = std::fmod(phase_, 2.4f);
      pressed = t >= 0.3f && t < 1.9f;
      at = t < 0.3f ? path.from + up * (1 - t / 0.3f) : along(path.from, path.to, smooth((t - 0.3f) / 1.2f));
      if (t >= 1.9f) at = path.to + up * ((t - 1.9f) / 0.5f);
      break;
    }
    case Stir: {
      // Into the pan, round and round in it a few times, then again.
      float t = std::fmod(phase_, 4.2f);
      pressed = t >= 0.3f && t < 3.8f;
      if (t < 0.3f)
        at = path.from + up * (1 - t / 0.3f);
      else if (t < 1.1f)
        at = along(path.from, path.to, smooth((t - 0.3f) / 0.8f));
      else
        at = path.to + engine::Vec3{kStirSwing * std::sin(6.2831853f * (t - 1.1f) / 0.9f), 0, 0} +
             up * (t >= 3.8f ? (t - 3.8f) / 0.4f : 0);
      break;
    }
    case Tap: {
      float t = std::fmod(phase_, 1.0f);
      pressed = t >= 0.5f && t < 0.7f;
      at = path.from + up * (pressed ? 0 : std::fabs(t - 0.6f) / 0.6f);
      break;
    }
    case Hold: {
      float t = std::fmod(phase_, 2.4f);
      pressed = t >= 0.4f && t < 1.9f;
      at = path.from + up * (t < 0.4f ? 1 - t / 0.4f : t < 1.9f ? 0 : (t - 1.9f) / 0.5f);
      break;
    }
  }
  object().setPosition({at.x, at.y, object().position().z});
  object().setLocalScale(pressed ? restScale_ * kPressed : restScale_);
  // A hand with a line draws what its drag draws: from the start to the fingertip.
  if (auto* trail = object().get<engine::LineRenderer>()) {
    const bool drawing = motion == Drag && pressed;
    trail->setPositionCount(drawing ? 2 : 0);
    if (drawing) {
      trail->setPosition(0, {path.from.x, path.from.y, 0});
      trail->setPosition(1, {at.x, at.y, 0});
    }
  }
}

}  // namespace game
