// Tweens of an object's position, rotation and scale, and the scene's
// tween groups (editor-defined tweens started together by a text id).
//
//   auto& tw = *engine.system<engine::Tweens>();
//   tw.scaleX(bar, 1, 3).delay(0.1f).onComplete(bar, "Scene_load");
//
// A tween reads its starting value when its delay ends, advances from the
// frame after it was made, and ends exactly after its duration (0: the value
// is set at once). Easing defaults to kDefaultEase. Tweens run on game time,
// so they stand still while the game is paused, unless set to real time (a
// pause panel's own motion).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/easing.h"

namespace engine {

enum class TweenKind {
  Move,
  LocalMove,
  MoveAxis,
  LocalMoveAxis,
  Rotate,
  LocalRotate,
  Scale,
  ScaleAxis,
  Wait
};

class Tweens;

// A light handle for setting up a tween just made.
class TweenHandle {
 public:
  TweenHandle(Tweens& owner, std::uint64_t id) : owner_(owner), id_(id) {}
  TweenHandle& delay(float seconds);
  TweenHandle& ease(Ease e);
  TweenHandle& onComplete(Object& target, std::string operation);  // invoked by name
  TweenHandle& onComplete(std::function<void()> callback);
  TweenHandle& realTime();  // its delay and duration count real seconds
  std::uint64_t id() const { return id_; }

 private:
  Tweens& owner_;
  std::uint64_t id_;
};

class Tweens : public System {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}

  TweenHandle move(Object& o, Vec3 to, float duration);
  TweenHandle moveLocal(Object& o, Vec3 to, float duration);
  TweenHandle moveAxis(Object& o, int axis, float to, float duration);  // world x = 0, y = 1, z = 2
  TweenHandle moveLocalAxis(Object& o, int axis, float to, float duration);
  TweenHandle rotate(Object& o, Vec3 euler, float duration);  // world, the shortest way
  TweenHandle rotateLocal(Object& o, Vec3 euler, float duration);
  TweenHandle scale(Object& o, Vec3 to, float duration);  // local scale
  TweenHandle scaleAxis(Object& o, int axis, float to, float duration);
  TweenHandle scaleX(Object& o, float to, float duration) { return scaleAxis(o, 0, to, duration); }
  // Changes nothing: its completion action runs after the seconds, unless
  // the object goes first (a delayed call that belongs to an object).
  TweenHandle wait(Object& o, float seconds);

  // Pausing and resuming every tween that runs on an object.
  void pause(const Object& o);
  void resume(const Object& o);
  void cancel(const Object& o);  // drops them without completion actions
  bool isTweening(const Object& o) const;
  // Whether the tween of this id (from its handle) has yet to end.
  bool isRunning(std::uint64_t id) const;
  std::size_t count() const { return tweens_.size(); }

  // Tween groups of the active scene. Starting a group that is playing or
  // has finished changes nothing. Returns whether it started.
  bool startGroup(const std::string& id);
  bool groupStarted(const std::string& id) const { return startedGroups_.count(id) > 0; }
  bool groupPlaying(const std::string& id) const;

  // System.
  std::string checkScene(const SceneData& data) const override;
  void sceneStarted() override;
  void animate() override;
  void objectDestroyed(Object& o) override;

 private:
  friend class TweenHandle;
  struct Tween {
    std::uint64_t id;
    Ref<Object> target;
    TweenKind kind;
    int axis = 0;
    Vec3 toVec{};
    Quat toRot{};
    float delay = 0, duration = 0;
    Ease ease = kDefaultEase;
    std::string group;
    double elapsed = 0;
    std::int64_t madeIn = 0;  // the frame it was made in
    bool started = false, paused = false, realTime = false;
    Vec3 fromVec{};
    Quat fromRot{};
    Ref<Object> completionTarget;
    std::string completionOp;
    std::function<void()> completion;
  };

  TweenHandle add(Object& o, TweenKind kind, Vec3 to, int axis, float duration);
  Tween* byId(std::uint64_t id);
  void begin(Tween& t);
  void apply(Tween& t, float k, bool done);

  Engine& engine_;
  std::vector<Tween> tweens_;
  std::uint64_t nextId_ = 1;
  std::set<std::string> startedGroups_;
};

}  // namespace engine
