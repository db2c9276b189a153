/*
 * Keeps one flat list of tweens and steps it once a frame, writing eased values into the target
 * objects. Code calls and scene groups both create tweens through add(), and the returned handle
 * then adjusts the entry by its id. In animate() a tween waits out its delay, reads its start
 * value in begin(), is written by apply() until its duration is over, and is then removed before
 * its completion actions run. Scene groups rely on checkScene() for valid names, and each group id
 * starts once until sceneStarted() clears the record.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

float& axisOf(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

struct KindName {
  TweenKind kind;
  int axis;
};

// The kind names a scene group may use. The axis matters only for the single-axis kinds; the
// others carry an unused 0. Wait has no name here, so only code can make one.
const std::map<std::string, KindName, std::less<>> kKinds = {
    {"move", {TweenKind::Move, 0}},
    {"localMove", {TweenKind::LocalMove, 0}},
    {"moveX", {TweenKind::MoveAxis, 0}},
    {"moveY", {TweenKind::MoveAxis, 1}},
    {"moveZ", {TweenKind::MoveAxis, 2}},
    {"localMoveX", {TweenKind::LocalMoveAxis, 0}},
    {"localMoveY", {TweenKind::LocalMoveAxis, 1}},
    {"localMoveZ", {TweenKind::LocalMoveAxis, 2}},
    {"rotate", {TweenKind::Rotate, 0}},
    {"localRotate", {TweenKind::LocalRotate, 0}},
    {"scale", {TweenKind::Scale, 0}},
    {"scaleX", {TweenKind::ScaleAxis, 0}},
    {"scaleY", {TweenKind::ScaleAxis, 1}},
    {"scaleZ", {TweenKind::ScaleAxis, 2}},
};

bool singleAxis(TweenKind k) {
  return k == TweenKind::MoveAxis || k == TweenKind::LocalMoveAxis || k == TweenKind::ScaleAxis;
}

}  // namespace

// The handle keeps an id, not a pointer, because tweens_ moves its entries as it grows or shrinks.
// Once the tween has ended or been cancelled, the setters find nothing and do nothing.
TweenHandle& TweenHandle::delay(float seconds) {
  if (auto* t = owner_.byId(id_)) t->delay = seconds;
  return *this;
}
TweenHandle& TweenHandle::ease(Ease e) {
  if (auto* t = owner_.byId(id_)) t->ease = e;
  return *this;
}
// Separate from the callback form: a tween may have both, and animate() then runs the callback
// first and the operation second.
TweenHandle& TweenHandle::onComplete(Object& target, std::string operation) {
  if (auto* t = owner_.byId(id_)) {
    t->completionTarget = &target;
    t->completionOp = std::move(operation);
  }
  return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (auto* t = owner_.byId(id_)) t->completion = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::realTime() {
  if (auto* t = owner_.byId(id_)) t->realTime = true;
  return *this;
}

// A negative duration becomes 0, which sets the value in one step. Ids count up and are not
// reused, so an old handle cannot reach a newer tween. The start value is not read here but in
// begin(), after the delay.
TweenHandle Tweens::add(Object& o, TweenKind kind, Vec3 to, int axis, float duration) {
  Tween t{};
  t.id = nextId_++;
  t.target = &o;
  t.kind = kind;
  t.axis = axis;
  t.toVec = to;
  if (kind == TweenKind::Rotate || kind == TweenKind::LocalRotate) t.toRot = Quat::fromEuler(to);
  t.duration = std::max(0.f, duration);
  t.madeIn = engine_.clock().frame();
  tweens_.push_back(std::move(t));
  return {*this, tweens_.back().id};
}

TweenHandle Tweens::move(Object& o, Vec3 to, float d) { return add(o, TweenKind::Move, to, 0, d); }
TweenHandle Tweens::moveLocal(Object& o, Vec3 to, float d) { return add(o, TweenKind::LocalMove, to, 0, d); }
TweenHandle Tweens::moveAxis(Object& o, int axis, float to, float d) {
  // The number fills all three components so that apply() can read it from whichever axis is
  // tweened.
  return add(o, TweenKind::MoveAxis, {to, to, to}, axis, d);
}
TweenHandle Tweens::moveLocalAxis(Object& o, int axis, float to, float d) {
  return add(o, TweenKind::LocalMoveAxis, {to, to, to}, axis, d);
}
TweenHandle Tweens::rotate(Object& o, Vec3 e, float d) { return add(o, TweenKind::Rotate, e, 0, d); }
TweenHandle Tweens::rotateLocal(Object& o, Vec3 e, float d) {
  return add(o, TweenKind::LocalRotate, e, 0, d);
}
// The seconds are the duration, so a delay set on the handle is added to them.
TweenHandle Tweens::wait(Object& o, float seconds) { return add(o, TweenKind::Wait, {}, 0, seconds); }
TweenHandle Tweens::scale(Object& o, Vec3 to, float d) { return add(o, TweenKind::Scale, to, 0, d); }
TweenHandle Tweens::scaleAxis(Object& o, int axis, float to, float d) {
  return add(o, TweenKind::ScaleAxis, {to, to, to}, axis, d);
}

// The pointer holds only until tweens_ next gains or loses an entry.
Tweens::Tween* Tweens::byId(std::uint64_t id) {
  for (auto& t : tweens_)
    if (t.id == id) return &t;
  return nullptr;
}

// Marks only the tweens that exist now; one added to the object later runs unpaused.
void Tweens::pause(const Object& o) {
  for (auto& t : tweens_)
    if (t.target.get() == &o) t.paused = true;
}
void Tweens::resume(const Object& o) {
  for (auto& t : tweens_)
    if (t.target.get() == &o) t.paused = false;
}
void Tweens::cancel(const Object& o) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.target.get() == &o; });
}
bool Tweens::isTweening(const Object& o) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.target.get() == &o; });
}

// A tween whose object is gone counts as ended, even while its entry still waits to be erased.
bool Tweens::isRunning(std::uint64_t id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id && t.target; });
}

// Runs once, on the first step past the delay, so motion of the object during the delay becomes
// part of the start value.
void Tweens::begin(Tween& t) {
  Object& o = *t.target;
  t.started = true;
  switch (t.kind) {
    case TweenKind::Move:
    case TweenKind::MoveAxis:
      t.fromVec = o.position();
      break;
    case TweenKind::LocalMove:
    case TweenKind::LocalMoveAxis:
      t.fromVec = o.localPosition();
      break;
    case TweenKind::Rotate:
      t.fromRot = o.rotation();
      break;
    case TweenKind::LocalRotate:
      t.fromRot = o.localRotation();
      break;
    case TweenKind::Scale:
    case TweenKind::ScaleAxis:
      t.fromVec = o.localScale();
      break;
    case TweenKind::Wait:
      break;
  }
}

// Writes the value for eased progress k, which the back curves take outside 0..1. With done set, k
// is ignored.
void Tweens::apply(Tween& t, float k, bool done) {
  Object& o = *t.target;
  // The end is the target itself, not an eased mix a rounding away from it.
  auto mixed = [&] {
    if (!singleAxis(t.kind)) return done ? t.toVec : lerp(t.fromVec, t.toVec, k);
    Vec3 v = t.fromVec;
    float from = axisOf(v, t.axis);
    axisOf(v, t.axis) = done ? axisOf(t.toVec, t.axis) : from + (axisOf(t.toVec, t.axis) - from) * k;
    return v;
  };
  Quat turned = done ? t.toRot : Quat::slerp(t.fromRot, t.toRot, k);
  switch (t.kind) {
    case TweenKind::Move:
      o.setPosition(mixed());
      break;
    case TweenKind::MoveAxis: {
      // Only the tweened axis is written, so other motion of the object stays.
      Vec3 p = o.position();
      // mixed() holds the other two components as they were at begin(), so only the tweened one is
      // copied over the current position.
      Vec3 m = mixed();
      axisOf(p, t.axis) = axisOf(m, t.axis);
      o.setPosition(p);
      break;
    }
    case TweenKind::LocalMove:
      o.setLocalPosition(mixed());
      break;
    case TweenKind::LocalMoveAxis: {
      Vec3 p = o.localPosition();
      Vec3 m = mixed();
      axisOf(p, t.axis) = axisOf(m, t.axis);
      o.setLocalPosition(p);
      break;
    }
    case TweenKind::Rotate:
      o.setRotation(turned);
      break;
    case TweenKind::LocalRotate:
      o.setLocalRotation(turned);
      break;
    case TweenKind::Scale:
      o.setLocalScale(mixed());
      break;
    case TweenKind::ScaleAxis: {
      Vec3 s = o.localScale();
      Vec3 m = mixed();
      axisOf(s, t.axis) = axisOf(m, t.axis);
      o.setLocalScale(s);
      break;
    }
    case TweenKind::Wait:
      break;
  }
}

void Tweens::animate() {
  double dt = engine_.clock().deltaTime(), realDt = engine_.clock().realDeltaTime();
  std::vector<std::uint64_t> finished;
  // The count is fixed up front, so the loop covers only the tweens present when the stage began.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& t = tweens_[i];
    if (!t.target) continue;
    // A tween moves from the frame after the one it was made in, wherever
    // in that frame (or after it) it was made.
    if (t.madeIn == engine_.clock().frame()) continue;
    // Skipped before time is added, so a pause holds the delay as well as the motion.
    if (t.paused) continue;
    t.elapsed += t.realTime ? realDt : dt;
    if (t.elapsed < t.delay - kTimeEpsilon) continue;
    if (!t.started) begin(t);
    // With a delay of 0.1 and a duration of 3, elapsed 1.6 gives run 1.5 and k 0.5, which outQuad
    // eases to 0.75. A duration of 0 is done on its first step, so the division below is not
    // reached.
    double run = t.elapsed - t.delay;
    bool done = run >= t.duration - kTimeEpsilon;
    float k = done ? 1.f : static_cast<float>(run / t.duration);
    apply(t, applyEase(t.ease, k), done);
    if (done) finished.push_back(t.id);
  }
  // Completion actions run after every tween of this frame has moved; they
  // may start new tweens, so look each finished one up again.
  for (std::uint64_t id : finished) {
    Tween* t = byId(id);
    // An earlier completion action may have cancelled this tween; its own actions are then
    // dropped.
    if (!t) continue;
    // Moved out and erased before its actions run: they may grow tweens_, which would leave t
    // dangling, and they should already see this tween as over.
    Tween done = std::move(*t);
    tweens_.erase(tweens_.begin() + (t - tweens_.data()));
    if (done.completion) engine_.dispatch([&] { done.completion(); });
    if (!done.completionOp.empty())
      if (Object* target = done.completionTarget.get())
        engine_.dispatch([&] { target->invoke(done.completionOp); });
  }
  std::erase_if(tweens_, [](const Tween& t) { return !t.target; });
}

// Climbs from each tween's target through its parents, so destroying a panel also ends the tweens
// of a button inside it. The parent links must still be intact when this is called. Completion
// targets are not considered.
void Tweens::objectDestroyed(Object& o) {
  // Tweens of the object and of its subtree end with it, without completion.
  std::erase_if(tweens_, [&](const Tween& t) {
    for (const Object* p = t.target.get(); p; p = p->parent())
      if (p == &o) return true;
    return false;
  });
}

bool Tweens::groupPlaying(const std::string& id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.group == id; });
}

// If several groups share the id, the last one is used.
bool Tweens::startGroup(const std::string& id) {
  if (startedGroups_.count(id)) return false;
  const TweenGroupSpec* group = nullptr;
  for (auto& g : engine_.sceneData().groups)
    if (g.id == id) group = &g;
  if (!group) {
    engine_.log().warning("no tween group \"" + id + "\" in scene \"" + engine_.sceneName() + "\"");
    return false;
  }
  // Recorded before the tweens are made, so a group whose objects are all missing still counts as
  // started and will not start again.
  startedGroups_.insert(id);
  engine_.log().record("group", {{"id", id}});
  for (const TweenSpec& s : group->tweens) {
    Object* target = engine_.find(s.target);
    if (!target) {
      engine_.log().warning("tween group \"" + id + "\": no object \"" + s.target + "\"");
      continue;
    }
    // at() throws on an unknown kind, and the easing lookup below is dereferenced unchecked; both
    // need names that checkScene() accepts.
    const KindName& kind = kKinds.at(s.kind);
    Vec3 to = singleAxis(kind.kind) ? Vec3{s.value, s.value, s.value} : s.to;
    TweenHandle h = add(*target, kind.kind, to, kind.axis, s.duration);
    h.delay(s.delay);
    if (!s.ease.empty()) h.ease(*easeByName(s.ease));
    if (!s.onComplete.empty()) h.onComplete(*target, s.onComplete);
    byId(h.id())->group = id;
  }
  return true;
}

// Returns the first problem found, naming the group, tween index and field, or an empty string
// when the groups are valid.
std::string Tweens::checkScene(const SceneData& data) const {
  for (auto& g : data.groups)
    for (std::size_t i = 0; i < g.tweens.size(); ++i) {
      const TweenSpec& s = g.tweens[i];
      auto where = [&](const char* field) {
        return "tween group \"" + g.id + "\": tween " + std::to_string(i) + ": field \"" + field + "\": ";
      };
      auto kind = kKinds.find(s.kind);
      if (kind == kKinds.end()) return where("kind") + "unknown tween kind \"" + s.kind + "\"";
      // The value's form must match the kind: "moveX" with a list is told it needs a number, and
      // "move" with a number that it needs a list.
      if (singleAxis(kind->second.kind) != s.toIsNumber)
        return where("to") + "\"" + s.kind + "\" needs " +
               (s.toIsNumber ? "[x, y] or [x, y, z]" : "a number");
      if (!s.ease.empty() && !easeByName(s.ease)) return where("ease") + "unknown easing \"" + s.ease + "\"";
      if (s.duration < 0) return where("duration") + "must not be negative";
      if (s.delay < 0) return where("delay") + "must not be negative";
    }
  return {};
}

// Clearing the record lets the new scene start a group whose id was already used before.
void Tweens::sceneStarted() {
  startedGroups_.clear();
  // Tweens of kept objects go on; the rest died with their objects.
  std::erase_if(tweens_, [](const Tween& t) { return !t.target; });
}

}  // namespace engine
