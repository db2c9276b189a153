// Puts islands of bodies to rest that Box2D would keep solving. Box2D lets
// an island sleep only when every body in it has moved slower than 0.01
// units a second for half a second; a pile of drops keeps jittering faster
// than that for ever, so a settled pile of thousands would be solved, and
// tested for impacts, every step. Here an island sleeps once each of its
// bodies has spent kTimeToRest slower than kRestSpeed since it last moved
// (faster than kMoveSpeed; a jostle in between neither counts nor resets).
// Anything that touches a sleeping island or moves it wakes it, as Box2D
// wakes its own.
//
// A template over how a body's RestState is found, so the engine and the
// benchmark's bare copy of a level run the very same steps.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::physics2d {

inline constexpr float kRestSpeed = 0.05f;  // world units a second
inline constexpr float kRestSpin = 0.05f;   // radians a second
inline constexpr float kMoveSpeed = 0.2f;   // from here a body moves: its time at rest starts again
inline constexpr float kMoveSpin = 0.2f;
inline constexpr float kTimeToRest = 2.0f;  // seconds

struct RestState {
  float restTime = 0;      // seconds slower than the rest speeds
  std::int64_t seen = -1;  // the check that last found it awake
  int slot = 0;            // in the check's list
};

class RestingIslands {
 public:
  // After a step of dt seconds; stateOf(b2Body&) gives the body's RestState.
  template <class StateOf>
  void afterStep(b2World& world, float dt, StateOf&& stateOf);

 private:
  int root(int i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }

  std::int64_t check_ = 0;
  std::vector<b2Body*> awake_;
  std::vector<int> parent_;
  std::vector<float> least_;
};

template <class StateOf>
void RestingIslands::afterStep(b2World& world, float dt, StateOf&& stateOf) {
  ++check_;
  awake_.clear();
  parent_.clear();
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    RestState& s = stateOf(*b);
    float speed = b->GetLinearVelocity().Length(), spin = std::fabs(b->GetAngularVelocity());
    if (s.seen != check_ - 1 || speed >= kMoveSpeed || spin >= kMoveSpin)
      s.restTime = 0;  // woken since the last check (or new), or moving
    else if (speed < kRestSpeed && spin < kRestSpin)
      s.restTime += dt;
    // In between (a drop jostled in a pile) the time at rest holds.
    s.seen = check_;
    s.slot = static_cast<int>(awake_.size());
    parent_.push_back(s.slot);
    awake_.push_back(b);
  }
  // Islands as Box2D builds them: touching, enabled, solid contacts between
  // bodies that move (never across a static body).
  for (b2Body* b : awake_) {
    int a = stateOf(*b).slot;
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
      b2Contact* c = e->contact;
      if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
        continue;
      b2Body* other = e->other;
      if (other->GetType() == b2_staticBody || !other->IsAwake()) continue;
      int ra = root(a), rb = root(stateOf(*other).slot);
      if (ra != rb) parent_[ra] = rb;
    }
  }
  least_.assign(awake_.size(), kTimeToRest);
  for (b2Body* b : awake_) {
    const RestState& s = stateOf(*b);
    float& least = least_[root(s.slot)];
    if (s.restTime < least) least = s.restTime;
  }
  for (b2Body* b : awake_) {
    RestState& s = stateOf(*b);
    if (least_[root(s.slot)] < kTimeToRest) continue;
    b->SetAwake(false);
    s.seen = -1;
  }
}

}  // namespace engine::physics2d
