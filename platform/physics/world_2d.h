// Private to platform/physics: the Box2D side of bodies and colliders.
// Nothing outside this folder includes it, so Box2D stays out of the
// engine's public headers.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/resting_islands.h"

namespace engine {

class Object;

namespace physics2d {

struct Body;

// A collider's fixture and what it was built from.
struct Shape {
  Collider2D* collider = nullptr;
  Body* body = nullptr;          // null while the collider takes part in nothing
  b2Fixture* fixture = nullptr;  // null when scaled to nothing
  int layer = 0;
  bool onBodyObject = true;
  // Colliders below the body's object: their frame relative to it as built,
  // from local transforms only, so it stays exact while the body moves.
  Affine relative;
  // The collider object's own transform when relative was taken: while it and
  // its parent (the body's object) stay, relative stays too.
  const Object* localParent = nullptr;
  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};

  void noteLocals(const Object& o);
  bool localsUnchanged(const Object& o, const Object& bodyObject) const;
};

// A Box2D body and the object it follows.
struct Body {
  b2Body* body = nullptr;
  Object* object = nullptr;
  RigidBody2D* rigidBody = nullptr;  // null: the static body of one collider
  std::vector<Shape*> shapes;
  std::size_t slot = 0;  // index in World::bodies
  int childShapes = 0;   // shapes on objects below the body's object

  // The object's transform when last synced, to notice when code moves it.
  Object* parent = nullptr;
  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};
  Affine parentFrame;
  Vec3 worldScale{1, 1, 1};
  float worldZ = 0;
  bool flat = true;  // the world rotation turns about z only
  int layer = 0;
  // The body's pose when last synced.
  b2Vec2 position{0, 0};
  float angle = 0;  // radians
  bool wasAwake = true;
  bool warnedBounds = false;  // one warning an object when it goes out of the physics bounds
  RestState rest;
};

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
inline Shape* shapeOf(b2Fixture* f) { return reinterpret_cast<Shape*>(f->GetUserData().pointer); }

}  // namespace physics2d
}  // namespace engine
