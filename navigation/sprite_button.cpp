/*
 * Turns a sprite into a pressable button. Each frame update first keeps the collider large enough
 * to touch, then, if no press is running, tests new touches or the pointer against it with a ray.
 * A hit starts handlePress, a sequence that follows that finger until release and plays the scale
 * changes, sounds, frames, actions and events along the way. Between frames buttonDown keeps a
 * second press out, and over_ tells whether the finger is on the button. Waits and scaling use
 * real time, so they run on while the game is paused.
 */
#include "navigation/sprite_button.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_3d.h"
#include "platform/sprites/sprite_base.h"
#include "platform/sprites/toolkit_sprite.h"
#include "platform/ui/touch_size.h"

namespace game {

namespace {

// A press must meet the button within this distance, and nothing may lie
// closer than the button's hit less this margin.
constexpr float kPressReach = 1e8f;
// Ends the search for blockers short of the button, so its own collider is not taken for one: a
// hit at 10 checks only the first 9.99.
constexpr float kInFrontMargin = 0.01f;
// Depth given to the box collider a button adds for itself.
constexpr float kAddedColliderDepth = 0.2f;

// -1 stands for no frame; showFrame then leaves the sprite as it is.
int frameIdOf(const engine::ToolkitSprite* sprite, const std::string& name) {
  if (name.empty() || !sprite) return -1;
  return sprite->frameIdByName(name);
}

// A box collider fitted to the object's sprite as it is drawn, with a depth.
void addFittedCollider(engine::Object& object, float depth) {
  auto& box = object.add<engine::BoxCollider>();
  for (auto& c : object.components())
    if (auto* s = dynamic_cast<engine::SpriteBase*>(c.get()); s && c->alive())
      if (auto rect = s->localRect()) {
        box.setSize({rect->size().x, rect->size().y, depth});
        box.setCentre({rect->centre().x, rect->centre().y, 0});
        return;
      }
  // No live sprite with a rectangle: the collider's own width and height stay, and just the depth
  // is set.
  box.setSize({box.size().x, box.size().y, depth});
}

}  // namespace

void SpriteButton::fields(engine::FieldVisitor& v) {
  v("viewCamera", viewCamera);
  v("buttonDownSprite", buttonDownSprite);
  v("buttonUpSprite", buttonUpSprite);
  v("buttonPressedSprite", buttonPressedSprite);
  v("itemNumber", itemNumber);
  v("buttonDownSound", buttonDownSound);
  v("buttonUpSound", buttonUpSound);
  v("buttonPressedSound", buttonPressedSound);
  v("targetObject", targetObject);
  v("ActionDown", ActionDown);
  v("ActionUp", ActionUp);
  v("targetScale", targetScale);
  v("scaleTime", scaleTime);
  v("pressedWaitTime", pressedWaitTime);
}

void SpriteButton::observe(engine::FieldVisitor& v) {
  fields(v);
  v("buttonDownSpriteId", buttonDownSpriteId);
  v("buttonUpSpriteId", buttonUpSpriteId);
  v("buttonPressedSpriteId", buttonPressedSpriteId);
  v("buttonDown", buttonDown);
  // over_ keeps its last value after a press, so it is reported only while one is running.
  bool over = buttonDown && over_;
  v("over", over);
}

engine::Component::FieldError SpriteButton::checkFields() const {
  for (auto [name, clip] :
       {std::pair{"buttonDownSound", &buttonDownSound}, std::pair{"buttonUpSound", &buttonUpSound},
        std::pair{"buttonPressedSound", &buttonPressedSound}})
    if (!clip->empty())
      if (auto err = engine::checkSoundClip(engine(), *clip); !err.empty()) return {name, err};
  if (scaleTime < 0) return {"scaleTime", "expected a number >= 0"};
  if (pressedWaitTime < 0) return {"pressedWaitTime", "expected a number >= 0"};
  return {};
}

// ---- set-up ---------------------------------------------------------------

void SpriteButton::awake() {
  // A camera set in the scene wins; otherwise the nearest one on this object or its parents is
  // taken.
  if (!viewCamera)
    for (engine::Object* o = &object(); o && !viewCamera; o = o->parent())
      if (auto* c = o->get<engine::Camera>()) viewCamera = c;
  // Still none: the scene's main camera, read when a press is tested.

  sprite = object().get<engine::ToolkitSprite>();
  buttonDownSpriteId = frameIdOf(sprite.get(), buttonDownSprite);
  buttonUpSpriteId = frameIdOf(sprite.get(), buttonUpSprite);
  buttonPressedSpriteId = frameIdOf(sprite.get(), buttonPressedSprite);

  if (!object().get<engine::BoxCollider>()) addFittedCollider(object(), kAddedColliderDepth);
  keepTouchSize();
  bool anySound = !buttonDownSound.empty() || !buttonUpSound.empty() || !buttonPressedSound.empty();
  if (anySound && !object().get<engine::AudioSource>())
    object().add<engine::AudioSource>().playAtStart = false;
}

engine::View SpriteButton::view() const {
  engine::View v = engine().view();
  if (engine::Camera* c = viewCamera.get()) {
    v.position = c->object().position();
    v.halfHeight = c->halfHeight;
  }
  return v;
}

namespace {

bool same(engine::Quat a, engine::Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

bool same(const engine::View& a, const engine::View& b) {
  return a.position == b.position && a.halfHeight == b.halfHeight;
}

}  // namespace

// Compares the view and the local placement of the object and each parent with those of the last
// call, and records the new ones as it goes. It does not stop at the first difference, because the
// whole record must be current for the next call; a second call with nothing moved returns false.
bool SpriteButton::placementChanged() {
  const engine::View now = view();
  bool changed = !seenView_ || !same(*seenView_, now);
  std::size_t depth = 0;
  for (const engine::Object* o = &object(); o; o = o->parent(), ++depth) {
    Placement placed{o, o->localPosition(), o->localRotation(), o->localScale()};
    if (depth == seenChain_.size()) {
      seenChain_.push_back(placed);
      changed = true;
      continue;
    }
    Placement& seen = seenChain_[depth];
    if (seen.object != o || !(seen.position == placed.position) || !same(seen.rotation, placed.rotation) ||
        !(seen.scale == placed.scale)) {
      seen = placed;
      changed = true;
    }
  }
  // The chain got shorter, as after a move to a parent nearer the root; the leftover entries are
  // dropped.
  if (depth != seenChain_.size()) {
    seenChain_.resize(depth);
    changed = true;
  }
  seenView_ = now;
  return changed;
}

void SpriteButton::keepTouchSize() {
  auto* box = object().get<engine::BoxCollider>();
  if (!box) return;
  // Every button runs this each frame; most of them stand still.
  if (!placementChanged()) return;
  // Taken once, before the first change; every later measurement starts again from it, so growth
  // does not pile up on growth.
  if (!designed_) designed_ = Designed{box->size(), box->centre()};
  box->setSize(designed_->size);
  box->setCentre(designed_->centre);
  // Pixels a local unit covers along each axis; a button scaled to nothing
  // (a closed panel) keeps its designed size until it is seen again.
  engine::Vec3 scale = object().lossyScale();
  float ppu = view().pixelsPerUnit();
  float perX = scale.x * ppu, perY = scale.y * ppu;
  std::optional<engine::Rect> seen = touchRect();
  if (!seen || perX == 0 || perY == 0) return;
  engine::Rect grown = engine::grownToTouchSize(*seen);
  // Screen y runs down, local y up.
  engine::Vec2 shift{grown.centre().x - seen->centre().x, grown.centre().y - seen->centre().y};
  // Back from pixels to local units: at scale 0.5 and 100 pixels per unit, perX is 50, so a grown
  // width of 80 pixels becomes 1.6. abs keeps the size positive for a mirrored button, while the
  // shift below needs the sign.
  box->setSize({grown.w / std::abs(perX), grown.h / std::abs(perY), designed_->size.z});
  box->setCentre(
      {designed_->centre.x + shift.x / perX, designed_->centre.y - shift.y / perY, designed_->centre.z});
}

std::optional<engine::Rect> SpriteButton::touchRect() const {
  auto* box = object().get<engine::BoxCollider>();
  auto bounds = box ? box->bounds() : std::nullopt;
  if (!bounds) return std::nullopt;
  engine::View v = view();
  engine::Vec2 topLeft = v.worldToScreen({bounds->min.x, bounds->max.y, 0});
  engine::Vec2 bottomRight = v.worldToScreen({bounds->max.x, bounds->min.y, 0});
  return engine::Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// ---- press detection ------------------------------------------------------

engine::Ray SpriteButton::rayThrough(engine::Vec2 screen) const {
  if (engine::Camera* c = viewCamera.get()) return engine::screenRay(*c, screen);
  return engine::screenRay(engine().view(), screen);
}

// Looks at this button's collider alone, so an object that moves in front during a press does not
// count as leaving the button.
std::optional<float> SpriteButton::hitOwnCollider(engine::Vec2 screen, float reach) const {
  auto* box = object().get<engine::BoxCollider>();
  return box ? box->raycast(rayThrough(screen), reach) : std::nullopt;
}

bool SpriteButton::pressLandsOnButton(engine::Vec2 screen) const {
  std::optional<float> hit = hitOwnCollider(screen, kPressReach);
  if (!hit) return false;
  // Nothing at all may lie in front of the button on the same ray.
  auto* physics = engine().system<engine::Physics3D>();
  float clear = *hit - kInFrontMargin;
  return !physics || clear <= 0 || !physics->raycast(rayThrough(screen), clear);
}

void SpriteButton::update() {
  keepTouchSize();  // its scale or a panel around it may have changed
  if (buttonDown) return;
  const engine::Input& in = input();
  // With several touches, new fingers are tested one by one and the press follows the id of the
  // first that lands; otherwise the pointer is used, passed on as finger -1.
  if (in.touches().size() > 1) {
    for (const engine::Touch& t : in.touches())
      if (t.phase == engine::TouchPhase::Began && pressLandsOnButton(t.position)) {
        startSequence(handlePress(t.fingerId), "press");
        return;
      }
  } else if (in.pointerDown() && !in.pointerClaimed() && pressLandsOnButton(in.pointerPosition())) {
    startSequence(handlePress(-1), "press");
  }
}

// ---- press handling -------------------------------------------------------

SpriteButton::ScaleChange SpriteButton::beginScale(float from, float to) const {
  return {from, to, clock().realTime()};
}

bool SpriteButton::stepScale(const ScaleChange& s) {
  double t = clock().realTime() - s.startedAt;
  if (t < scaleTime - engine::kTimeEpsilon) {
    float k = std::min(static_cast<float>(t / scaleTime), 1.f);
    object().setLocalScale(restScale_ * (s.from + (s.to - s.from) * k));
    return false;
  }
  object().setLocalScale(restScale_ * s.to);
  return true;
}

// Returns whether the pointer or finger is still down; position is left unset when the finger is
// no longer listed, so use it only on true.
bool SpriteButton::pointerState(int fingerId, engine::Vec2& position) const {
  const engine::Input& in = input();
  if (fingerId == -1) {
    position = in.pointerPosition();
    return in.pointerHeld();
  }
  for (const engine::Touch& t : in.touches())
    if (t.fingerId == fingerId) {
      position = t.position;
      return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Cancelled;
    }
  return false;  // the finger is gone
}

engine::Sequence SpriteButton::handlePress(int fingerId) {
  buttonDown = true;
  over_ = true;
  // Every scale in the press is a multiple of this, so it is read before the first change.
  restScale_ = object().localScale();
  const bool scales = targetScale != 1;

  if (scales)
    for (ScaleChange s = beginScale(1, targetScale); !stepScale(s);) co_await engine::nextFrame();
  play(buttonDownSound);
  showFrame(buttonDownSpriteId);
  if (targetObject && !ActionDown.empty()) targetObject->invoke(ActionDown);
  raise(ButtonDownEvent);

  for (;;) {
    engine::Vec2 at;
    // Leaves before the hit test, so over_ from the last held frame decides whether the release
    // completes the press.
    if (!pointerState(fingerId, at)) break;
    bool hit = hitOwnCollider(at, std::numeric_limits<float>::infinity()).has_value();
    // Coming back repeats the sound, frame and event of the first press, but not ActionDown.
    if (hit && !over_) {
      if (scales)
        for (ScaleChange s = beginScale(1, targetScale); !stepScale(s);) co_await engine::nextFrame();
      play(buttonDownSound);
      showFrame(buttonDownSpriteId);
      raise(ButtonDownEvent);
      over_ = true;
    }
    if (!hit && over_) {
      if (scales)
        for (ScaleChange s = beginScale(targetScale, 1); !stepScale(s);) co_await engine::nextFrame();
      play(buttonUpSound);
      showFrame(buttonUpSpriteId);
      raise(ButtonUpEvent);
      over_ = false;
    }
    if (over_) raise(ButtonAutoFireEvent);
    co_await engine::nextFrame();
  }

  if (!over_) {  // released away from the button: nothing is completed
    // Sliding off has already restored the scale and shown the up frame, so only the flag is left
    // to clear.
    buttonDown = false;
    co_return;
  }
  if (scales)
    for (ScaleChange s = beginScale(targetScale, 1); !stepScale(s);) co_await engine::nextFrame();
  play(buttonPressedSound);
  showFrame(buttonPressedSpriteId);
  // An itemNumber of 0 means no argument; 3 passes 3 to the operation.
  if (targetObject && !ActionUp.empty())
    targetObject->invoke(ActionUp, itemNumber != 0 ? std::optional<int>(itemNumber) : std::nullopt);
  raise(ButtonUpEvent);
  raise(ButtonPressedEvent);
  // The action or a listener may have hidden the button; then the wait is skipped and the button
  // is reset at once.
  if (object().activeInHierarchy()) co_await engine::waitRealtime(pressedWaitTime);
  showFrame(buttonUpSpriteId);
  buttonDown = false;
}

void SpriteButton::play(const std::string& clip) {
  if (clip.empty()) return;
  if (auto* source = object().get<engine::AudioSource>()) source->playOneShot(clip);
}

void SpriteButton::showFrame(int id) {
  if (id != -1 && sprite) sprite->setFrame(id);
}

void SpriteButton::raise(std::vector<Listener>& listeners) {
  // A listener may subscribe another: call the ones there were.
  std::vector<Listener> now = listeners;
  for (auto& l : now)
    if (l) l(*this);
}

}  // namespace game
