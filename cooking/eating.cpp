/*
 * Turns presses into bites, dips and sips. Each press first goes through pressedAt, which stores
 * the world point in offset and hands it to fsScript; the handler then reacts and raises
 * ActionDownEvent last. Bites and sips count only within reach of the origin, while a dip works
 * anywhere. awake has to run before the first press, because it creates fsScript and records the
 * scale that serveAfresh restores.
 */
#include "cooking/eating.h"

#include <cmath>

#include "navigation/lookup.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/media/audio_source.h"
#include "platform/physics/pointer_events.h"
#include "platform/tween/tweens.h"
#include "presentation/tutorial_hand.h"

namespace game {

namespace {

constexpr float kBiteReach = 4;  // world units from the scene's origin, strict
constexpr int kBitesToFinish = 12;
constexpr float kDrainSeconds = 3, kDrainDelay = 0.2f;
// Each dip takes a little of the sauce, down to a last spoonful.
constexpr float kDipShare = 0.88f, kDipFloor = 0.35f, kDipSeconds = 0.25f;

}  // namespace

void Eater::observe(engine::FieldVisitor& v) {
  v("screenPoint", screenPoint);
  v("offset", offset);
}

void Eater::awake() {
  fsScript = std::make_unique<FinalScene>(engine());
  servedScale_ = object().localScale();
}

void Eater::serveAfresh() {
  // A scale tween still running would overwrite the scale restored below.
  if (auto* tweens = engine().system<engine::Tweens>()) tweens->cancel(object());
  object().setLocalScale(servedScale_);
}

void Eater::pressedAt() {
  // The finger or the pointer that pressed, as the press reached the collider.
  engine::Vec2 screen = input().pointerPosition();
  if (auto* presses = engine().system<engine::PointerEvents>()) screen = presses->pressPosition();
  engine::Vec3 world = engine().view().screenToWorld(screen);
  // Here offset is the press point itself, with its z taken from screenPoint.
  offset = {world.x, world.y, screenPoint.z};
  fsScript->AddMask(offset.x, offset.y);
}

bool Eater::insideReach(engine::Vec3 p) {
  // z plays no part: (3.9, -3.9) is inside, (4, 0) is not.
  return -kBiteReach < p.x && p.x < kBiteReach && -kBiteReach < p.y && p.y < kBiteReach;
}

void Eater::showCursor(bool visible) { engine().input().setCursorVisible(visible); }

void Eatrita::observe(engine::FieldVisitor& v) {
  Eater::observe(v);
  v("i", i);
}

void Eatrita::onPointerDown() {
  pressedAt();
  if (insideReach(offset)) {
    ++i;
    log("eating ");
    engine::vibrate(engine(), engine::Haptic::Bite);
    playSound(*this, "eat");
    playSound(*this, "tasty (1)");
    engine::Object* original = lookUp(*this, "DPM");
    engine::Object* parent = lookUp(*this, "emp1");
    if (original && parent) {
      if (engine::Object* mark = engine().copy(*original)) {
        mark->setPosition({offset.x, offset.y, 0});
        mark->setRotation(engine::Quat{});
        mark->setParent(parent, true);
      }
    }
    // True at the twelfth bite and at later ones, until serveAfresh sets i back to 0.
    if (i >= kBitesToFinish) engine().system<engine::Tweens>()->startGroup("1");
    markGestureDone(prefs(), "Bite");
  }
  showCursor(true);
  ActionDownEvent.raise();
}

void Eatrita::serveAfresh() {
  Eater::serveAfresh();
  i = 0;
}

void EatScript::onPointerDown() {
  pressedAt();
  playSound(*this, "dip");
  engine::Vec3 now = object().localScale(), full = servedScale();
  // From a full scale of 1, finished dips give 0.88, 0.774 and so on; the ninth would give 0.316
  // and is held at 0.35. z keeps its size.
  engine::Vec3 lower{std::fmax(now.x * kDipShare, full.x * kDipFloor),
                     std::fmax(now.y * kDipShare, full.y * kDipFloor), now.z};
  auto* tweens = engine().system<engine::Tweens>();
  // The scale was read before this, so a dip during a running shrink goes on from the size
  // reached.
  tweens->cancel(object());
  tweens->scale(object(), lower, kDipSeconds).ease(engine::Ease::OutQuad);
  showCursor(false);
  ActionDownEvent.raise();
}

// A dip hides the cursor, which could otherwise stay hidden once this object is gone.
void EatScript::onDestroy() { showCursor(true); }

void drink::onPointerDown() {
  pressedAt();
  if (insideReach(offset)) {
    log("drink ");
    // Axis 1 is y, so the juice sinks to zero height over 3 s, after a 0.2 s delay.
    if (engine::Object* juice = lookUp(*this, "juice"))
      engine().system<engine::Tweens>()->scaleAxis(*juice, 1, 0, kDrainSeconds).delay(kDrainDelay);
    playSound(*this, "drink");
    markGestureDone(prefs(), "Drink");
  }
  showCursor(true);
  ActionDownEvent.raise();
}

void drink::onPointerUp() {
  showCursor(true);
  // Pausing keeps the juice at the level it had reached at the release.
  if (engine::Object* juice = lookUp(*this, "juice")) engine().system<engine::Tweens>()->pause(*juice);
  if (engine::Object* o = lookUp(*this, "drink"))
    if (auto* source = o->get<engine::AudioSource>()) source->stop();
  ActionUpEvent.raise();
}

}  // namespace game
