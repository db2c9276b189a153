// Bodies and their fixtures: made when components are enabled, rebuilt when
// a collider or a scale changes, removed when they go.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d_world.h"
#include "platform/physics/pose_2d.h"
#include "platform/physics/rigid_body_2d.h"

namespace engine {

using namespace physics2d;

Physics2D::World::World(Engine& e, const PhysicsSettings& s) : engine(e), settings(s), world(toB2(s.gravity)) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
}

// ---- bodies ----------------------------------------------------------------

RigidBody2D* Physics2D::World::registeredBodyOn(const Object& o) {
  // A component whose body_ is still null does not count, so colliders look past it until its body
  // exists; bodyEnabled then brings them over through adopt.
  for (auto& c : o.components())
    if (auto* rb = dynamic_cast<RigidBody2D*>(c.get()); rb && rb->alive() && rb->body_) return rb;
  return nullptr;
}

Body* Physics2D::World::newBody(Object& o, RigidBody2D* rb) {
  auto owned = std::make_unique<Body>();
  Body& b = *owned;
  b.object = &o;
  b.rigidBody = rb;
  b.layer = o.layer();
  invalidateFrames();  // outside a sync pass the cache may be stale
  b2Vec2 position;
  float angle;
  snapshot(b, position, angle);
  b2BodyDef def;
  def.position = position;
  def.angle = angle;
  if (rb) {
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    def.type = kTypes[rb->type_];
    def.linearVelocity = toB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * kDegToRad;
    def.gravityScale = rb->gravityScale_;
    def.bullet = rb->detection_ == 1;
    def.enabled = rb->simulated_;
    def.fixedRotation = rb->fixedRotation_;
    def.linearDamping = std::max(rb->linearDrag_, 0.f);
    def.angularDamping = std::max(rb->angularDrag_, 0.f);
  } else {
    def.type = b2_staticBody;
  }
  // Each Body is held by its own unique_ptr, so this address stays good when the bodies vector
  // grows or reorders.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
  b.body = world.CreateBody(&def);
  // Read back from Box2D so that syncOut, which compares exactly, sees no change until the body
  // really moves.
  b.position = b.body->GetPosition();
  b.angle = b.body->GetAngle();
  b.slot = bodies.size();
  bodies.push_back(std::move(owned));
  // A force held by the component goes in once and is cleared, so enabling it again does not
  // repeat the push.
  if (rb && (rb->force_.x != 0 || rb->force_.y != 0)) {
    b.body->ApplyForceToCenter(toB2(rb->force_), true);
    rb->force_ = {};
  }
  return &b;
}

// The caller has detached every shape first.
void Physics2D::World::destroyBody(Body* b) {
  world.DestroyBody(b->body);
  // Copied first because b is freed below. The last body fills the gap: with A, B, C, destroying A
  // moves C to slot 0 and updates its slot, so the order of bodies is not stable.
  std::size_t slot = b->slot;
  if (slot + 1 != bodies.size()) {
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
}

// With a set mass the shapes still give the centre and the spread of mass.
void Physics2D::World::refreshMass(Body& b) {
  RigidBody2D* rb = b.rigidBody;
  if (!rb || rb->autoMass_ || b.body->GetType() != b2_dynamicBody) return;
  b2MassData md;
  b.body->GetMassData(&md);
  float target = std::max(rb->mass_, 1e-4f);
  float centreSq = b2Dot(md.center, md.center);
  // Box2D gives the inertia about the body's origin, so the centre's share is taken off, the rest
  // scaled with the mass, and the share added back for the new mass. With mass 2, centre (1, 0)
  // and inertia 3, the spread is 1; a target of 4 gives 1 * 4 / 2 + 4 * 1 = 6.
  float spread = md.I - md.mass * centreSq;
  md.I = (md.mass > 0 ? spread * target / md.mass : 0) + target * centreSq;
  md.mass = target;
  b.body->SetMassData(&md);
}

// ---- fixtures --------------------------------------------------------------

void Physics2D::World::buildFixture(Shape& s) {
  Body& b = *s.body;
  if (s.fixture) {
    b.body->DestroyFixture(s.fixture);
    s.fixture = nullptr;
  }
  Collider2D& col = *s.collider;
  s.relative = Affine{};
  if (!s.onBodyObject) {
    relativeFrame(col.object(), *b.object, s.relative);
    s.noteLocals(col.object());
  }
  // The collider's frame in the body's: the body keeps position and angle,
  // the shape takes scale and any tilt.
  Affine world = b.object->localToWorld();
  // Position and angle belong to the body, so both are taken out and scale and tilt remain in k.
  // For a body turned 90 degrees with scale (2, 1), k is just that scale: an offset of (1, 0)
  // lands at (2, 0), and a 1 by 1 box gets half sizes 1 and 0.5.
  world.t = {};
  Affine k = Affine::trs({}, turnZ(-angleOf(b.object->rotation())), {1, 1, 1}) * world * s.relative;
  Vec3 c = k.point({col.offset_.x, col.offset_.y, 0});

  // Shapes stay inside the physics bounds whatever code set.
  constexpr float kMaxHalf = PhysicsBounds::kMaxSize / 2;
  auto material = [](float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, PhysicsBounds::kMaxMaterial) : 0.f;
  };
  b2Vec2 centre = clampPosition({c.x, c.y}, {0, 0});
  b2FixtureDef def;
  def.density = material(col.density_);
  def.friction = material(col.friction_);
  def.restitution = material(col.bounciness_);
  def.isSensor = col.trigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
  b2PolygonShape box;
  b2CircleShape circle;
  if (col.kind_ == Collider2D::Kind::Box) {
    Vec2 size = static_cast<BoxCollider2D&>(col).size_;
    Vec3 ex = k.vector({std::fabs(size.x) / 2, 0, 0}), ey = k.vector({0, std::fabs(size.y) / 2, 0});
    // Lengths drop the sign of a mirrored scale. A box too thin for Box2D leaves the collider
    // attached but without a fixture, and the mass is still refreshed because the old fixture is
    // already gone.
    float hx = planeLength(ex), hy = planeLength(ey);
    // Box2D needs a polygon's area well above its epsilon.
    if (!(hx >= kSmallest && hy >= kSmallest && hx * hy > 4 * b2_epsilon)) return refreshMass(b);
    // The box takes its angle from its x edge alone; a skew between the edges is not kept.
    float turn = std::atan2(ex.y, ex.x);
    hx = std::min(hx, kMaxHalf);
    hy = std::min(hy, kMaxHalf);
    centre = withinReach(b, s, centre, std::sqrt(hx * hx + hy * hy));
    box.SetAsBox(hx, hy, centre, std::isfinite(turn) ? turn : 0.f);
    def.shape = &box;
  } else {
    float r = std::fabs(static_cast<CircleCollider2D&>(col).radius_) *
              std::max(planeLength(k.m[0]), planeLength(k.m[1]));
    if (!(r >= kSmallest)) return refreshMass(b);
    circle.m_radius = std::min(r, kMaxHalf);
    circle.m_p = withinReach(b, s, centre, circle.m_radius);
    def.shape = &circle;
  }
  s.fixture = b.body->CreateFixture(&def);
  refreshMass(b);
}

b2Vec2 Physics2D::World::withinReach(Body& b, Shape& s, b2Vec2 centre, float extent) {
  // Measured against the shape's own extent, so larger shapes may sit farther out. The centre
  // keeps its direction and only its distance shrinks. A collider on its own static body is
  // exempt.
  float reach = kMaxReach * extent, distance = centre.Length();
  if (!b.rigidBody || distance <= reach) return centre;
  // The flag is shared with outOfBounds, so a body logs one of the two warnings, once.
  if (!b.warnedBounds) {
    b.warnedBounds = true;
    engine.log().warning("object \"" + s.collider->object().name() + "\": its collider sits " +
                         std::to_string(distance) + " units from the body of \"" + b.object->name() +
                         "\", more than " + std::to_string(static_cast<int>(kMaxReach)) +
                         " times its size; it is drawn in to that distance");
  }
  return (reach / distance) * centre;
}

void Physics2D::World::attach(Shape& s, Body& b) {
  // The body and onBodyObject have to be set before buildFixture, which reads both. The shape must
  // be detached beforehand, or its old body would keep it in its list.
  s.body = &b;
  s.onBodyObject = &s.collider->object() == b.object;
  s.layer = s.collider->object().layer();
  b.shapes.push_back(&s);
  if (!s.onBodyObject) ++b.childShapes;
  buildFixture(s);
}

void Physics2D::World::detach(Shape& s) {
  Body* b = s.body;
  if (!b) return;
  if (s.fixture) b->body->DestroyFixture(s.fixture);
  s.fixture = nullptr;
  s.body = nullptr;
  std::erase(b->shapes, &s);
  if (!s.onBodyObject) --b->childShapes;
  // A static body made for a lone collider goes with its last shape, so b may be freed here. A
  // body with a component stays, and its set mass is applied again because removing a fixture
  // resets it.
  if (!b->rigidBody && b->shapes.empty())
    destroyBody(b);
  else
    refreshMass(*b);
}

// The nearest body at or above the collider, or a static body of its own.
void Physics2D::World::place(Collider2D& col) {
  for (Object* o = &col.object(); o; o = o->parent())
    if (RigidBody2D* rb = registeredBodyOn(*o)) return attach(*col.shape_, *rb->body_);
  attach(*col.shape_, *newBody(col.object(), nullptr));
}

// A new body takes the colliders at and below its object, down to the next body.
void Physics2D::World::adopt(Object& o, Body& b, bool top) {
  // The top object has just registered its own body, so without the flag the walk would stop at
  // once. Below it, an object with a body keeps its whole branch.
  if (!top && registeredBodyOn(o)) return;
  for (auto& c : o.components()) {
    auto* col = dynamic_cast<Collider2D*>(c.get());
    // Colliders without a body are disabled or not yet enabled; place finds them this body when
    // they are enabled.
    if (!col || !col->alive() || !col->shape_ || !col->shape_->body || col->shape_->body == &b) continue;
    detach(*col->shape_);
    attach(*col->shape_, b);
  }
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (Object* child = o.child(i); child->alive()) adopt(*child, b, false);
}
}  // namespace engine
