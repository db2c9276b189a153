// Objects and bodies kept in step: before each step the bodies take the
// poses of objects that code moved, after it the bodies that moved write
// their poses back.
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d_world.h"
#include "platform/physics/pose_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace engine {

using namespace physics2d;

// ---- frames of parents -----------------------------------------------------

const Physics2D::World::ParentFrame& Physics2D::World::frameOf(const Object& parent) {
  std::size_t h = (reinterpret_cast<std::uintptr_t>(&parent) >> 4) * 0x9E3779B97F4A7C15ull;
  ParentFrame* slot = &overflow;
  for (std::size_t i = 0; i < kFrameProbes; ++i) {
    ParentFrame& f = frames[(h + i) & (kFrameSlots - 1)];
    if (f.generation == generation && f.object == &parent) return f;
    if (f.generation != generation) {
      slot = &f;
      break;
    }
  }
  slot->object = &parent;
  slot->generation = generation;
  slot->affine = parent.localToWorld();
  slot->rotation = parent.rotation();
  slot->lossyScale = parent.lossyScale();
  slot->hasInverse = false;
  return *slot;
}

const Affine& Physics2D::World::inverseOf(const ParentFrame& f) {
  auto& m = const_cast<ParentFrame&>(f);
  if (!m.hasInverse) {
    m.inverse = m.affine.inverse();
    m.hasInverse = true;
  }
  return m.inverse;
}

// Takes the object's transform as the body's snapshot; its world pose out.
void Physics2D::World::snapshot(Body& b, b2Vec2& position, float& angle) {
  const Object& o = *b.object;
  b.parent = o.parent();
  b.localPosition = o.localPosition();
  b.localRotation = o.localRotation();
  b.localScale = o.localScale();
  Vec3 wp = b.localPosition;
  Quat wr = b.localRotation;
  Vec3 ws = b.localScale;
  if (b.parent) {
    const ParentFrame& f = frameOf(*b.parent);
    b.parentFrame = f.affine;
    wp = f.affine.point(wp);
    wr = f.rotation * wr;
    ws = scaled(f.lossyScale, ws);
  }
  b.worldZ = wp.z;
  b.flat = std::fabs(wr.x) < 1e-6f && std::fabs(wr.y) < 1e-6f;
  b.worldScale = ws;
  position = {wp.x, wp.y};
  angle = angleOf(wr);
  if (!std::isfinite(angle)) angle = b.angle;
  if (!within(Vec2{wp.x, wp.y}, PhysicsBounds::kMaxCoordinate)) {
    position = clampPosition(position, b.position);
    outOfBounds(b, wp);
  }
}

// Code (an oscillator, a drag, a script) took the body where Box2D's maths
// would fail: it is held at the bound, and the object says so once.
void Physics2D::World::outOfBounds(Body& b, Vec3 wp) {
  if (b.warnedBounds) return;
  b.warnedBounds = true;
  engine.log().warning("object \"" + b.object->name() + "\" is at (" + std::to_string(wp.x) + ", " +
                       std::to_string(wp.y) + "), outside the physics bounds (each coordinate within " +
                       std::to_string(static_cast<int>(PhysicsBounds::kMaxCoordinate)) +
                       " units); its body is held at the bound");
}

// ---- before and after a step ----------------------------------------------

// Bodies take the poses of their objects where code moved them.
void Physics2D::World::syncIn() {
  invalidateFrames();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Body& b = *bodies[i];
    const Object& o = *b.object;
    const Object* parent = o.parent();
    if (!b.rigidBody && parent != b.parent) {
      // A lone collider moved under another parent may now belong to a body there.
      strays.insert(strays.end(), b.shapes.begin(), b.shapes.end());
      continue;
    }
    const ParentFrame* f = parent ? &frameOf(*parent) : nullptr;
    bool unmoved = parent == b.parent && same(o.localPosition(), b.localPosition) &&
                   same(o.localRotation(), b.localRotation) && same(o.localScale(), b.localScale) &&
                   (!f || same(f->affine, b.parentFrame));
    if (!unmoved) moved(b);
    if (o.layer() != b.layer) relayer(b);
    if (b.childShapes) checkChildShapes(b);
  }
  for (Shape* s : strays) {
    detach(*s);
    if (s->collider->isActiveAndEnabled()) place(*s->collider);
  }
  strays.clear();
}

void Physics2D::World::moved(Body& b) {
  Vec3 oldScale = b.worldScale;
  bool wasFlat = b.flat;
  b2Vec2 position;
  float angle;
  snapshot(b, position, angle);
  if (!same(oldScale, b.worldScale) || wasFlat != b.flat)
    for (Shape* s : b.shapes) buildFixture(*s);
  float turn = std::remainder(angle - b.angle, 2 * kPi);
  if (b2DistanceSquared(position, b.position) > 1e-12f || std::fabs(turn) > 1e-6f) {
    b.body->SetTransform(position, angle);
    b.position = position;
    b.angle = angle;
    // A mover moved by code wakes too: asleep, it would pass through a
    // resting pile without touching it.
    if (b.body->GetType() != b2_staticBody) {
      b.body->SetAwake(true);
      b.wasAwake = true;
    }
  }
}

void Physics2D::World::relayer(Body& b) {
  b.layer = b.object->layer();
  for (Shape* s : b.shapes)
    if (s->onBodyObject) {
      s->layer = b.layer;
      if (s->fixture) s->fixture->Refilter();
    }
}

void Physics2D::World::checkChildShapes(Body& b) {
  for (Shape* s : b.shapes) {
    if (s->onBodyObject) continue;
    const Object& o = s->collider->object();
    if (!s->localsUnchanged(o, *b.object)) {
      Affine rel;
      if (!relativeFrame(o, *b.object, rel)) {
        strays.push_back(s);
        continue;
      }
      if (same(rel, s->relative))
        s->noteLocals(o);
      else
        buildFixture(*s);
    }
    if (o.layer() != s->layer) {
      s->layer = o.layer();
      if (s->fixture) s->fixture->Refilter();
    }
  }
}

// Dynamic bodies that moved write their poses back to their objects.
void Physics2D::World::syncOut() {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Body& b = *bodies[i];
    b2Body* body = b.body;
    if (body->GetType() != b2_dynamicBody) continue;
    bool awake = body->IsAwake();
    if (!awake && !b.wasAwake) continue;  // asleep since the last write
    b.wasAwake = awake;
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    if (p == b.position && angle == b.angle) continue;
    if (!within(Vec2{p.x, p.y}, PhysicsBounds::kMaxCoordinate)) {
      // Flung or fallen that far: held at the bound, at rest.
      outOfBounds(b, {p.x, p.y, b.worldZ});
      p = clampPosition(p, b.position);
      body->SetTransform(p, angle);
      body->SetLinearVelocity({0, 0});
    }
    writeBack(b, p, angle);
  }
}

void Physics2D::World::writeBack(Body& b, b2Vec2 p, float angle) {
  Object& o = *b.object;
  const ParentFrame* f = b.parent ? &frameOf(*b.parent) : nullptr;
  if (angle != b.angle) {
    Quat world;
    if (b.flat) {
      world = turnZ(angle);
    } else {
      Quat before = f ? f->rotation * b.localRotation : b.localRotation;
      world = turnZ(angle - b.angle) * before;
    }
    b.localRotation = f ? f->rotation.inverse() * world : world;
    o.setLocalRotation(b.localRotation);
  }
  Vec3 wp{p.x, p.y, b.worldZ};
  b.localPosition = f ? inverseOf(*f).point(wp) : wp;
  o.setLocalPosition(b.localPosition);
  if (f) b.parentFrame = f->affine;
  b.position = p;
  b.angle = angle;
  if (o.childCount() > 0) invalidateFrames();  // frames below this object moved
}
}  // namespace engine
