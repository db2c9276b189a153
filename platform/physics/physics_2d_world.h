// Private to platform/physics: the Box2D world behind Physics2D and the
// engine's side of it. Its work lives along three seams:
//   physics_2d_bodies.cpp    bodies and their fixtures made, rebuilt and removed;
//   physics_2d_sync.cpp      object transforms into the bodies before a step, poses back after;
//   physics_2d_contacts.cpp  Box2D's callbacks, and the contacts handed to behaviours.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_2d.h"
#include "platform/physics/world_2d.h"

namespace engine {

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
  // Box2D finds a body's turning inertia about its centre of mass by taking
  // two large numbers from each other: for a shape far from its body for its
  // size nothing is left, and Box2D asserts. Such a shape is drawn in
  // towards its body, with one warning.
  static constexpr float kMaxReach = 300;  // times the shape's own extent

  Engine& engine;
  PhysicsSettings settings;
  b2World world;
  std::vector<std::unique_ptr<physics2d::Body>> bodies;
  std::vector<ContactEvent> contacts, delivering;
  std::vector<ParentFrame> frames = std::vector<ParentFrame>(kFrameSlots);
  ParentFrame overflow;
  std::uint32_t generation = 1;
  std::vector<Component*> receivers;
  std::vector<physics2d::Shape*> strays;  // colliders found outside their body's subtree
  physics2d::RestingIslands resting;

  World(Engine& e, const PhysicsSettings& s);

  // -- bodies and fixtures
  static RigidBody2D* registeredBodyOn(const Object& o);
  physics2d::Body* newBody(Object& o, RigidBody2D* rb);
  void destroyBody(physics2d::Body* b);  // the caller has detached every shape first
  void refreshMass(physics2d::Body& b);
  void buildFixture(physics2d::Shape& s);
  b2Vec2 withinReach(physics2d::Body& b, physics2d::Shape& s, b2Vec2 centre, float extent);
  void attach(physics2d::Shape& s, physics2d::Body& b);
  void detach(physics2d::Shape& s);
  void place(Collider2D& col);
  void adopt(Object& o, physics2d::Body& b, bool top);

  // -- transform sync
  void invalidateFrames() { ++generation; }
  const ParentFrame& frameOf(const Object& parent);
  const Affine& inverseOf(const ParentFrame& f);
  void snapshot(physics2d::Body& b, b2Vec2& position, float& angle);
  void outOfBounds(physics2d::Body& b, Vec3 wp);
  void syncIn();
  void moved(physics2d::Body& b);
  void relayer(physics2d::Body& b);
  void checkChildShapes(physics2d::Body& b);
  void syncOut();
  void writeBack(physics2d::Body& b, b2Vec2 p, float angle);

  // -- contacts (Box2D's callbacks come while the world is locked: they only collect)
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* c) override;
  static bool takesPart(const Collider2D* c);
  void dispatchContacts();
  void deliver(Collider2D* self, Collider2D* other, const ContactEvent& e);
  void callBehaviours(Object& o, Collider2D* self, const Contact2D& contact, bool trigger);
};

}  // namespace engine
