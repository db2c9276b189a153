/*
 * Turns elapsed game time into a step count for the current clip and sets the matching frame on
 * the object's ToolkitSprite, running frame events on the way. Both play() forms start a clip
 * through begin(), which resets the counters; advance() then moves the steps on and show() applies
 * each one. Events run in the middle of advance() and may start, pause or stop a clip themselves,
 * so it checks for that after each one.
 */
#include "platform/sprites/sprite_animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/sprites/sprites.h"
#include "platform/sprites/toolkit_sprite.h"

namespace engine {

ToolkitSprite* SpriteAnimator::sprite() const {
  if (!sprite_) sprite_ = object().get<ToolkitSprite>();
  return sprite_.get();
}

// Looks the clip up by name on each call rather than keeping a pointer, so a change of the
// sprite's collection is noticed. Null without a sprite, a collection or a current name.
const SpriteClip* SpriteAnimator::clip() const {
  ToolkitSprite* s = sprite();
  const SpriteCollection* c = s ? s->spriteCollection() : nullptr;
  return c && !clipName_.empty() ? c->clip(clipName_) : nullptr;
}

const std::string& SpriteAnimator::currentFrameName() const {
  static const std::string kNone;
  ToolkitSprite* s = sprite();
  return s ? s->frameName() : kNone;
}

// A paused clip counts as started, so this leaves it paused; resume() sets it going.
void SpriteAnimator::play() {
  if (state_ != State::Stopped) return;
  begin(clipName_.empty() ? std::string_view(defaultClip) : std::string_view(clipName_));
}

bool SpriteAnimator::play(std::string_view name) {
  if (name == clipName_ && state_ != State::Stopped) return true;
  return begin(name);
}

bool SpriteAnimator::begin(std::string_view name) {
  ToolkitSprite* s = sprite();
  const SpriteCollection* c = s ? s->spriteCollection() : nullptr;
  const SpriteClip* found = nullptr;
  if (c) found = name.empty() ? (c->clips().empty() ? nullptr : &c->clips().front()) : c->clip(name);
  if (!found) {
    std::string what = name.empty() ? std::string("a clip") : "clip \"" + std::string(name) + "\"";
    engine().log().warning(
        "object \"" + object().name() + "\": cannot play " + what +
        (c ? ": not in " + c->path() : std::string(": no toolkit sprite with a collection")));
    return false;
  }
  // play() may pass a view of clipName_ itself as name, so name is not read after this assignment.
  clipName_ = found->name;
  state_ = State::Playing;
  elapsed_ = 0;
  step_ = 0;
  // An advance() in this same engine frame adds no time, so the first frame is not cut short.
  heldFrame_ = engine().clock().frame();
  firstEvent_ = true;
  ++generation_;
  // The picture changes at once, while the first frame's event waits for advance() to find
  // firstEvent_ set.
  s->setFrame(found->frames.front().frameId);
  return true;
}

void SpriteAnimator::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void SpriteAnimator::resume() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  heldFrame_ = engine().clock().frame();
}

void SpriteAnimator::stop() {
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  firstEvent_ = false;
  ++generation_;
}

// Steps keep counting across loops and wrap here: with 5 frames, step 7 shows index 2. The frame
// is set before its event runs, so the event sees the new picture. Needs a current clip, which
// advance() checks first.
void SpriteAnimator::show(long step) {
  const SpriteClip* c = clip();
  const ClipFrame& f = c->frames[static_cast<std::size_t>(step) % c->frames.size()];
  if (ToolkitSprite* s = sprite()) s->setFrame(f.frameId);
  if (!f.event.empty()) object().invoke(f.event);
}

void SpriteAnimator::advance(double dt, std::int64_t frame) {
  if (state_ != State::Playing) return;
  const SpriteClip* c = clip();
  if (!c) {
    stop();  // the sprite or its collection went away
    return;
  }
  const unsigned generation = generation_;
  // The state alone would miss an event that restarts a clip, since it is Playing again
  // afterwards; the generation shows it.
  auto changed = [&] { return generation != generation_ || state_ != State::Playing; };
  if (firstEvent_) {
    firstEvent_ = false;
    if (!c->frames.front().event.empty()) object().invoke(c->frames.front().event);
    if (changed()) return;
  }
  if (frame == heldFrame_) return;

  elapsed_ += dt;
  const long count = static_cast<long>(c->frames.size());
  // At 12 fps, 0.25 s gives step 3. The epsilon keeps a sum that rounding left just under a
  // boundary from losing its step.
  long target = static_cast<long>(std::floor((elapsed_ + kTimeEpsilon) * c->fps));
  // With 4 frames, a clip that does not loop ends at target 4, once the last frame has had its
  // full time, and the target goes back to 3.
  const bool ends = !c->loop && target >= count;
  if (ends) target = count - 1;
  // Each frame shows (and runs its event) at most once a frame, however long the frame was.
  for (long s = std::max(step_ + 1, target - count + 1); s <= target; ++s) {
    // Stored before the event runs, so a clip paused by its event resumes after this step instead
    // of repeating it.
    step_ = s;
    show(s);
    if (changed()) return;
  }
  step_ = target;
  if (ends) stop();
}

void SpriteAnimator::fields(FieldVisitor& v) {
  v("defaultClip", defaultClip);
  v("playAutomatically", playAutomatically);
}

void SpriteAnimator::observe(FieldVisitor& v) {
  fields(v);
  std::string clip = clipName_, frame = currentFrameName();
  bool playing = isPlaying(), paused = isPaused();
  v("clip", clip);
  v("playing", playing);
  v("paused", paused);
  v("frame", frame);
}

Component::FieldError SpriteAnimator::checkFields() const {
  const ToolkitSprite* s = nullptr;
  for (auto& c : object().components()) {
    // Stopping at this component makes a sprite placed after the animator count as missing.
    if (c.get() == this) break;
    if (auto* t = dynamic_cast<const ToolkitSprite*>(c.get())) s = t;
  }
  if (!s) return {"defaultClip", "a sprite animator needs a ToolkitSprite before it on the same object"};
  const SpriteCollection* c = s->spriteCollection();
  if (!c) return {};  // the sprite has reported its own field
  if (defaultClip.empty() && c->clips().empty()) return {"defaultClip", c->path() + " has no clips"};
  if (!defaultClip.empty() && !c->clip(defaultClip))
    return {"defaultClip", "no clip \"" + defaultClip + "\" in " + c->path()};
  return {};
}

void SpriteAnimator::onEnable() {
  if (Sprites* sprites = engine().system<Sprites>()) sprites->join(*this);
}

void SpriteAnimator::onDisable() {
  if (Sprites* sprites = engine().system<Sprites>()) sprites->leave(*this);
}

void SpriteAnimator::start() {
  if (playAutomatically) play();
}

}  // namespace engine
