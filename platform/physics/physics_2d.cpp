/*
 * Runs the fixed-step clock of the 2D world, answers point and ray queries, and turns component
 * changes into work on the World that owns the Box2D bodies. The World is built on first use by
 * world(), and the hooks for disabling or changing a component work on one that already exists. A
 * step copies object poses in, advances Box2D, copies poses out and then delivers contacts.
 * Queries do the same copy-in first, so they see objects that code has moved since the last step.
 */
#include "platform/physics/physics_2d.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d_world.h"
#include "platform/physics/rigid_body_2d.h"

namespace engine {

using physics2d::Body;
using physics2d::Shape;
using physics2d::shapeOf;
using physics2d::toB2;

namespace {

// A layer outside the valid range cannot be used as a shift, so just the full mask accepts it.
// Mask 5 (binary 101) accepts layers 0 and 2 and refuses layer 1.
bool inMask(LayerMask mask, int layer) {
  return layer >= 0 && layer < kMaxLayers ? (mask >> layer) & 1 : mask == kAllLayers;
}

}  // namespace

// ---- the system -----------------------------------------------------------

Physics2D::Physics2D(Engine& engine) : engine_(engine) {}

// Defined here because the header only declares World, and unique_ptr needs the complete type to
// delete it.
Physics2D::~Physics2D() = default;

Physics2D::World& Physics2D::world() {
  if (!world_) {
    PhysicsSettings s;
    if (auto err = readPhysicsSettings(engine_.project(), engine_.layers(), s); !err.empty())
      engine_.log().warning(err + "; the physics defaults apply");
    world_ = std::make_unique<World>(engine_, s);
  }
  return *world_;
}

const PhysicsSettings& Physics2D::settings() { return world().settings; }

Vec2 Physics2D::gravity() { return world().settings.gravity; }

void Physics2D::setGravity(Vec2 gravity) {
  World& w = world();
  w.settings.gravity = gravity;
  w.world.SetGravity(toB2(gravity));
  // Box2D does not integrate sleeping bodies, so without this a resting pile would ignore the new
  // gravity.
  for (auto& b : w.bodies) b->body->SetAwake(true);
}

LayerMask Physics2D::layerMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  for (std::string_view n : names) mask |= layerBit(engine_.layerIndex(n));
  return mask;
}

std::string Physics2D::checkScene(const SceneData&) const {
  PhysicsSettings s;
  return readPhysicsSettings(engine_.project(), engine_.layers(), s);
}

std::size_t Physics2D::bodyCount() const { return world_ ? world_->bodies.size() : 0; }

void Physics2D::physics() {
  accumulator_ += engine_.clock().deltaTime();
  // The small slack lets a step run when rounding leaves the accumulator just under 0.02.
  for (int n = 0; accumulator_ >= kFixedStep - 1e-9; ++n) {
    if (n == kMaxStepsPerFrame) {
      // From an empty accumulator, a 0.25 s frame runs eight steps (0.16 s). Of the 0.09 s left,
      // four whole steps are dropped and 0.01 s carries over.
      accumulator_ = std::fmod(accumulator_, kFixedStep);
      break;
    }
    step();
    accumulator_ -= kFixedStep;
  }
}

void Physics2D::step() {
  World& w = world();
  if (w.bodies.empty() && w.contacts.empty()) {
    ++steps_;  // nothing to move: the step is counted, and the time it covers is spent
    return;
  }
  w.syncIn();
  w.world.Step(static_cast<float>(kFixedStep), kVelocityIterations, kPositionIterations);
  ++steps_;
  w.resting.afterStep(w.world, static_cast<float>(kFixedStep), [](b2Body& b) -> physics2d::RestState& {
    // newBody stored the address of the Body in the user data, which is what makes this cast
    // valid.
    return reinterpret_cast<Body*>(b.GetUserData().pointer)->rest;
  });
  // Poses go out before contacts are delivered, so handlers find the objects where the step left
  // them.
  w.syncOut();
  w.dispatchContacts();
}

// ---- queries --------------------------------------------------------------

namespace {

struct Filter {
  LayerMask mask;
  bool triggers;
  bool accepts(b2Fixture* f) const { return (triggers || !f->IsSensor()) && inMask(mask, shapeOf(f)->layer); }
};

struct PointQuery : b2QueryCallback {
  Filter filter;
  b2Vec2 point;
  std::vector<Collider2D*>* out;
  bool firstOnly = false;
  bool ReportFixture(b2Fixture* f) override {
    // Box2D's area query goes by padded bounding boxes, so the exact shape test is still needed.
    // Returning true continues the query and false ends it.
    if (!filter.accepts(f) || !f->TestPoint(point)) return true;
    out->push_back(shapeOf(f)->collider);
    return !firstOnly;
  }
};

struct RayQuery : b2RayCastCallback {
  Filter filter;
  std::optional<RaycastHit2D> hit;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // Returning -1 makes Box2D skip this fixture and carry on. Returning the fraction cuts the ray
    // off there, so later reports can only be nearer and the last one stored is the first hit.
    if (!filter.accepts(f)) return -1;
    Collider2D* c = shapeOf(f)->collider;
    hit = RaycastHit2D{c, &c->object(), {point.x, point.y}, {normal.x, normal.y}, fraction};
    return fraction;
  }
};

}  // namespace

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 point, std::optional<LayerMask> mask) {
  World& w = world();
  w.syncIn();
  std::vector<Collider2D*> out;
  PointQuery q;
  q.filter = {mask.value_or(w.settings.raycastLayers), w.settings.queriesHitTriggers};
  q.point = toB2(point);
  q.out = &out;
  b2AABB box;
  box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
  w.world.QueryAABB(&q, box);
  return out;
}

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance,
                                               std::optional<LayerMask> mask) {
  // The negated comparisons that follow also refuse NaN, which a plain less-than test would let
  // through.
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Box2D asserts on points it cannot represent: no ray for them.
  if (!(len > 1e-9f) || !std::isfinite(len) || !(distance >= 0)) return std::nullopt;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || std::fabs(origin.x) > 1e7f ||
      std::fabs(origin.y) > 1e7f)
    return std::nullopt;
  Vec2 d{direction.x / len, direction.y / len};
  distance = std::min(distance, 1e6f);
  World& w = world();
  w.syncIn();
  Filter filter{mask.value_or(w.settings.raycastLayers), w.settings.queriesHitTriggers};
  // Box2D's ray cast does not report a shape the ray starts inside, so a point query at the origin
  // covers that case. The normal then faces back along the ray, and among overlapping colliders
  // the first one reported wins.
  if (w.settings.queriesStartInColliders) {
    std::vector<Collider2D*> inside;
    PointQuery q;
    q.filter = filter;
    q.point = toB2(origin);
    q.out = &inside;
    q.firstOnly = true;
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    w.world.QueryAABB(&q, box);
    if (!inside.empty()) return RaycastHit2D{inside[0], &inside[0]->object(), origin, {-d.x, -d.y}, 0};
  }
  if (distance <= 0) return std::nullopt;
  RayQuery q;
  q.filter = filter;
  b2Vec2 from = toB2(origin), to = from + distance * toB2(d);
  // Near x = 1000000 floats are 0.0625 apart, so a ray of length 0.01 ends where it starts, and
  // Box2D asserts on a ray of zero length.
  if ((to - from).LengthSquared() <= 0) return std::nullopt;  // too short to leave the origin's float
  w.world.RayCast(&q, from, to);
  if (q.hit) q.hit->distance *= distance;  // the fraction of the length, as a distance
  return q.hit;
}

// ---- what the components tell the world -------------------------------------

void Physics2D::bodyEnabled(RigidBody2D& rb) {
  World& w = world();
  Body* b = w.newBody(rb.object(), &rb);
  rb.body_ = b;
  w.adopt(rb.object(), *b, true);
}

void Physics2D::bodyDisabled(RigidBody2D& rb, bool reattach) {
  Body* b = rb.body_;
  if (!b) return;
  World& w = *world_;
  // Saved on the component, with the spin back in degrees, so that newBody can restore the motion
  // when the body is enabled again.
  rb.velocity_ = physics2d::fromB2(b->body->GetLinearVelocity());
  rb.angularVelocity_ = b->body->GetAngularVelocity() / kDegToRad;
  std::vector<Shape*> orphans = std::move(b->shapes);
  for (Shape* s : orphans) {
    // Destroying the body frees its fixtures too; a pointer left here would be destroyed a second
    // time on the next rebuild.
    s->fixture = nullptr;  // they go with the body
    s->body = nullptr;
  }
  // Cleared before the colliders are placed again, or place would find this body and attach them
  // to freed memory.
  rb.body_ = nullptr;
  w.destroyBody(b);
  if (!reattach) return;
  // Colliders that stay active find the next body up, or stand alone.
  for (Shape* s : orphans)
    if (s->collider->isActiveAndEnabled()) w.place(*s->collider);
}

void Physics2D::bodyTypeChanged(RigidBody2D& rb) {
  // Indexed by type_, in the same order as the table in newBody: 0 dynamic, 1 kinematic, 2 static.
  static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
  Body& b = *rb.body_;
  b.body->SetType(kTypes[rb.type_]);
  b.wasAwake = true;
  // SetType recomputes the mass from the densities, so a set mass has to be put back.
  world_->refreshMass(b);
}

void Physics2D::massChanged(RigidBody2D& rb) {
  Body& b = *rb.body_;
  if (rb.autoMass_)
    b.body->ResetMassData();
  else
    world_->refreshMass(b);
}

void Physics2D::colliderEnabled(Collider2D& col) {
  World& w = world();
  // The Shape is made once and kept while the collider is disabled; a null body in it means
  // detached.
  if (!col.shape_) {
    col.shape_ = std::make_unique<Shape>();
    col.shape_->collider = &col;
  }
  if (col.shape_->body) return;
  w.place(col);
}

void Physics2D::colliderDisabled(Collider2D& col) {
  if (world_ && col.shape_) world_->detach(*col.shape_);
}

void Physics2D::colliderChanged(Collider2D& col) {
  if (world_ && col.shape_ && col.shape_->body) world_->buildFixture(*col.shape_);
}

}  // namespace engine
