#include "platform/physics/physics_2d.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/world_2d.h"

namespace engine {

using physics2d::Body;
using physics2d::Shape;
using physics2d::shapeOf;
using physics2d::toB2;

namespace {

// Below this half-extent or radius a shape counts as scaled to nothing.
constexpr float kSmallest = 1e-4f;

Quat turnZ(float radians) { return {0, 0, std::sin(radians / 2), std::cos(radians / 2)}; }

// The angle about z of a rotation: where it turns the x axis, seen from +z.
float angleOf(Quat q) { return std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z)); }

bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool same(const Affine& a, const Affine& b) {
  return same(a.m[0], b.m[0]) && same(a.m[1], b.m[1]) && same(a.m[2], b.m[2]) && same(a.t, b.t);
}
// Exact for the usual axis-aligned case.
float planeLength(Vec3 v) {
  if (v.y == 0) return std::fabs(v.x);
  if (v.x == 0) return std::fabs(v.y);
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// The object's frame relative to an ancestor, from local transforms only;
// false when the ancestor is not above it.
bool relativeFrame(const Object& object, const Object& ancestor, Affine& out) {
  Affine acc;
  for (const Object* o = &object; o != &ancestor; o = o->parent()) {
    if (!o) return false;
    acc = Affine::trs(o->localPosition(), o->localRotation(), o->localScale()) * acc;
  }
  out = acc;
  return true;
}

// A position inside the bounds: clamped per axis, the fallback where it is not a number.
b2Vec2 clampPosition(b2Vec2 p, b2Vec2 fallback) {
  constexpr float m = PhysicsBounds::kMaxCoordinate;
  return {std::isfinite(p.x) ? std::clamp(p.x, -m, m) : fallback.x,
          std::isfinite(p.y) ? std::clamp(p.y, -m, m) : fallback.y};
}

bool inMask(LayerMask mask, int layer) {
  return layer >= 0 && layer < kMaxLayers ? (mask >> layer) & 1 : mask == kAllLayers;
}

}  // namespace

// ---- the world ------------------------------------------------------------

struct Physics2D::World : b2ContactListener, b2ContactFilter {
  struct ContactEvent {
    Collider2D* a;
    Collider2D* b;
    Vec2 point;
    bool trigger;
  };
  // World frames of parents, computed once per sync pass and shared by
  // every body below the same parent (particles under one holder).
  struct ParentFrame {
    const Object* object = nullptr;
    std::uint32_t generation = 0;
    Affine affine, inverse;
    Quat rotation;
    Vec3 lossyScale;
    bool hasInverse = false;
  };
  static constexpr std::size_t kFrameSlots = 256;  // a power of two
  static constexpr std::size_t kFrameProbes = 8;

  Engine& engine;
  PhysicsSettings settings;
  b2World world;
  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<ContactEvent> contacts, delivering;
  std::vector<ParentFrame> frames = std::vector<ParentFrame>(kFrameSlots);
  ParentFrame overflow;
  std::uint32_t generation = 1;
  std::vector<Component*> receivers;
  std::vector<Shape*> strays;  // colliders found outside their body's subtree
  physics2d::RestingIslands resting;

  World(Engine& e, const PhysicsSettings& s) : engine(e), settings(s), world(toB2(s.gravity)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
  }

  static RigidBody2D* registeredBodyOn(const Object& o) {
    for (auto& c : o.components())
      if (auto* rb = dynamic_cast<RigidBody2D*>(c.get()); rb && rb->alive() && rb->body_) return rb;
    return nullptr;
  }

  // -- Box2D callbacks (the world is locked: only collect)

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return settings.layersCollide(shapeOf(a)->layer, shapeOf(b)->layer);
  }

  void BeginContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Vec2 point;
    if (int n = c->GetManifold()->pointCount; n > 0) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      for (int i = 0; i < n; ++i) point = {point.x + wm.points[i].x / n, point.y + wm.points[i].y / n};
    } else {
      b2Vec2 m = 0.5f * (fa->GetAABB(0).GetCenter() + fb->GetAABB(0).GetCenter());
      point = {m.x, m.y};
    }
    contacts.push_back(
        {shapeOf(fa)->collider, shapeOf(fb)->collider, point, fa->IsSensor() || fb->IsSensor()});
  }

  // -- frames

  void invalidateFrames() { ++generation; }

  const ParentFrame& frameOf(const Object& parent) {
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

  const Affine& inverseOf(const ParentFrame& f) {
    auto& m = const_cast<ParentFrame&>(f);
    if (!m.hasInverse) {
      m.inverse = m.affine.inverse();
      m.hasInverse = true;
    }
    return m.inverse;
  }

  // -- bodies

  // Takes the object's transform as the body's snapshot; its world pose out.
  void snapshot(Body& b, b2Vec2& position, float& angle) {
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
  void outOfBounds(Body& b, Vec3 wp) {
    if (b.warnedBounds) return;
    b.warnedBounds = true;
    engine.log().warning("object \"" + b.object->name() + "\" is at (" + std::to_string(wp.x) + ", " +
                         std::to_string(wp.y) + "), outside the physics bounds (each coordinate within " +
                         std::to_string(static_cast<int>(PhysicsBounds::kMaxCoordinate)) +
                         " units); its body is held at the bound");
  }

  Body* newBody(Object& o, RigidBody2D* rb) {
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
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
    b.body = world.CreateBody(&def);
    b.position = b.body->GetPosition();
    b.angle = b.body->GetAngle();
    b.slot = bodies.size();
    bodies.push_back(std::move(owned));
    if (rb && (rb->force_.x != 0 || rb->force_.y != 0)) {
      b.body->ApplyForceToCenter(toB2(rb->force_), true);
      rb->force_ = {};
    }
    return &b;
  }

  // The caller has detached every shape first.
  void destroyBody(Body* b) {
    world.DestroyBody(b->body);
    std::size_t slot = b->slot;
    if (slot + 1 != bodies.size()) {
      bodies[slot] = std::move(bodies.back());
      bodies[slot]->slot = slot;
    }
    bodies.pop_back();
  }

  // With a set mass the shapes still give the centre and the spread of mass.
  void refreshMass(Body& b) {
    RigidBody2D* rb = b.rigidBody;
    if (!rb || rb->autoMass_ || b.body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    b.body->GetMassData(&md);
    float target = std::max(rb->mass_, 1e-4f);
    float centreSq = b2Dot(md.center, md.center);
    float spread = md.I - md.mass * centreSq;
    md.I = (md.mass > 0 ? spread * target / md.mass : 0) + target * centreSq;
    md.mass = target;
    b.body->SetMassData(&md);
  }

  // -- shapes

  void buildFixture(Shape& s) {
    Body& b = *s.body;
    if (s.fixture) {
      b.body->DestroyFixture(s.fixture);
      s.fixture = nullptr;
    }
    Collider2D& col = *s.collider;
    s.relative = Affine{};
    if (!s.onBodyObject) relativeFrame(col.object(), *b.object, s.relative);
    // The collider's frame in the body's: the body keeps position and angle,
    // the shape takes scale and any tilt.
    Affine world = b.object->localToWorld();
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
      float hx = planeLength(ex), hy = planeLength(ey);
      // Box2D needs a polygon's area well above its epsilon.
      if (!(hx >= kSmallest && hy >= kSmallest && hx * hy > 4 * b2_epsilon)) return refreshMass(b);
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

  // Box2D finds a body's turning inertia about its centre of mass by taking
  // two large numbers from each other: for a shape far from its body for its
  // size nothing is left, and Box2D asserts. Such a shape is drawn in
  // towards its body, with one warning.
  static constexpr float kMaxReach = 300;  // times the shape's own extent

  b2Vec2 withinReach(Body& b, Shape& s, b2Vec2 centre, float extent) {
    float reach = kMaxReach * extent, distance = centre.Length();
    if (!b.rigidBody || distance <= reach) return centre;
    if (!b.warnedBounds) {
      b.warnedBounds = true;
      engine.log().warning("object \"" + s.collider->object().name() + "\": its collider sits " +
                           std::to_string(distance) + " units from the body of \"" + b.object->name() +
                           "\", more than " + std::to_string(static_cast<int>(kMaxReach)) +
                           " times its size; it is drawn in to that distance");
    }
    return (reach / distance) * centre;
  }

  void attach(Shape& s, Body& b) {
    s.body = &b;
    s.onBodyObject = &s.collider->object() == b.object;
    s.layer = s.collider->object().layer();
    b.shapes.push_back(&s);
    if (!s.onBodyObject) ++b.childShapes;
    buildFixture(s);
  }

  void detach(Shape& s) {
    Body* b = s.body;
    if (!b) return;
    if (s.fixture) b->body->DestroyFixture(s.fixture);
    s.fixture = nullptr;
    s.body = nullptr;
    std::erase(b->shapes, &s);
    if (!s.onBodyObject) --b->childShapes;
    if (!b->rigidBody && b->shapes.empty())
      destroyBody(b);
    else
      refreshMass(*b);
  }

  // The nearest body at or above the collider, or a static body of its own.
  void place(Collider2D& col) {
    for (Object* o = &col.object(); o; o = o->parent())
      if (RigidBody2D* rb = registeredBodyOn(*o)) return attach(*col.shape_, *rb->body_);
    attach(*col.shape_, *newBody(col.object(), nullptr));
  }

  // A new body takes the colliders at and below its object, down to the next body.
  void adopt(Object& o, Body& b, bool top) {
    if (!top && registeredBodyOn(o)) return;
    for (auto& c : o.components()) {
      auto* col = dynamic_cast<Collider2D*>(c.get());
      if (!col || !col->alive() || !col->shape_ || !col->shape_->body || col->shape_->body == &b) continue;
      detach(*col->shape_);
      attach(*col->shape_, b);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (Object* child = o.child(i); child->alive()) adopt(*child, b, false);
  }

  // -- sync

  // Bodies take the poses of their objects where code moved them.
  void syncIn() {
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

  void moved(Body& b) {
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

  void relayer(Body& b) {
    b.layer = b.object->layer();
    for (Shape* s : b.shapes)
      if (s->onBodyObject) {
        s->layer = b.layer;
        if (s->fixture) s->fixture->Refilter();
      }
  }

  void checkChildShapes(Body& b) {
    for (Shape* s : b.shapes) {
      if (s->onBodyObject) continue;
      const Object& o = s->collider->object();
      Affine rel;
      if (!relativeFrame(o, *b.object, rel)) {
        strays.push_back(s);
        continue;
      }
      if (!same(rel, s->relative)) buildFixture(*s);
      if (o.layer() != s->layer) {
        s->layer = o.layer();
        if (s->fixture) s->fixture->Refilter();
      }
    }
  }

  // Dynamic bodies that moved write their poses back to their objects.
  void syncOut() {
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

  void writeBack(Body& b, b2Vec2 p, float angle) {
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

  // -- contacts

  static bool takesPart(const Collider2D* c) { return c->alive() && c->shape_ && c->shape_->body; }

  void dispatchContacts() {
    if (contacts.empty()) return;
    delivering.swap(contacts);
    for (const ContactEvent& e : delivering) {
      deliver(e.a, e.b, e);
      deliver(e.b, e.a, e);
    }
    delivering.clear();
  }

  // To the behaviours of the collider's object, and of its body's object when that is another.
  void deliver(Collider2D* self, Collider2D* other, const ContactEvent& e) {
    if (!takesPart(self) || !takesPart(other)) return;
    Object* bodyObject = self->shape_->body->object;
    Contact2D contact{other, &other->object(), e.point};
    callBehaviours(self->object(), self, contact, e.trigger);
    if (bodyObject != &self->object() && takesPart(self) && bodyObject->alive())
      callBehaviours(*bodyObject, self, contact, e.trigger);
  }

  void callBehaviours(Object& o, Collider2D* self, const Contact2D& contact, bool trigger) {
    // A stack, so that the list stays whole if handlers add components.
    std::size_t from = receivers.size();
    for (auto& c : o.components())
      if (c->isBehaviour() && c->alive()) receivers.push_back(c.get());
    std::size_t to = receivers.size();
    for (std::size_t i = from; i < to; ++i) {
      Component* c = receivers[i];
      if (!takesPart(self) || !takesPart(static_cast<Collider2D*>(contact.otherCollider))) break;
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      engine.dispatch([&] {
        if (trigger)
          c->onTriggerEnter2D(contact);
        else
          c->onCollisionEnter2D(contact);
      });
    }
    receivers.resize(from);
  }
};

// ---- the system -----------------------------------------------------------

Physics2D::Physics2D(Engine& engine) : engine_(engine) {}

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
  for (int n = 0; accumulator_ >= kFixedStep - 1e-9; ++n) {
    if (n == kMaxStepsPerFrame) {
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
    return reinterpret_cast<Body*>(b.GetUserData().pointer)->rest;
  });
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
    if (!filter.accepts(f) || !f->TestPoint(point)) return true;
    out->push_back(shapeOf(f)->collider);
    return !firstOnly;
  }
};

struct RayQuery : b2RayCastCallback {
  Filter filter;
  std::optional<RaycastHit2D> hit;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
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
  rb.velocity_ = physics2d::fromB2(b->body->GetLinearVelocity());
  rb.angularVelocity_ = b->body->GetAngularVelocity() / kDegToRad;
  std::vector<Shape*> orphans = std::move(b->shapes);
  for (Shape* s : orphans) {
    s->fixture = nullptr;  // they go with the body
    s->body = nullptr;
  }
  rb.body_ = nullptr;
  w.destroyBody(b);
  if (!reattach) return;
  // Colliders that stay active find the next body up, or stand alone.
  for (Shape* s : orphans)
    if (s->collider->isActiveAndEnabled()) w.place(*s->collider);
}

void Physics2D::bodyTypeChanged(RigidBody2D& rb) {
  static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
  Body& b = *rb.body_;
  b.body->SetType(kTypes[rb.type_]);
  b.wasAwake = true;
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
