// The 2D physics world (over Box2D): fixed steps, contacts, ray casts.
//
// Each frame's physics stage adds the frame time to an accumulator and runs
// fixed steps of 0.02 s (velocity 8 and position 3 iterations) while it holds
// one. Before each step the bodies take the poses of their objects (so code
// and tweens move them); after it dynamic bodies write their poses back and
// the contacts that began during the step reach the behaviours of both
// objects: onTriggerEnter2D when either collider is a trigger, else
// onCollisionEnter2D. The world is locked during the step itself, so
// handlers never run inside it.
//
// Behaviours reach it through the engine:
//   engine::Physics2D& physics = *engine().system<engine::Physics2D>();
//   if (auto hit = physics.raycast(origin, direction, length)) use(hit->collider);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"
#include "platform/physics/physics_settings.h"

namespace engine {

class Engine;
class Collider2D;
class RigidBody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Object* object = nullptr;  // the collider's object
  Vec2 point{};              // world units
  Vec2 normal{};             // of the surface hit, a unit vector
  float distance = 0;        // from the ray's origin
};

class Physics2D : public System {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  // Frames longer than this many steps drop the rest, so a stall does not snowball.
  static constexpr int kMaxStepsPerFrame = 8;

  explicit Physics2D(Engine& engine);
  ~Physics2D() override;

  // The project's settings (read on first use); errors fail the next scene load.
  const PhysicsSettings& settings();
  Vec2 gravity();
  void setGravity(Vec2 gravity);
  // The mask of the named layers; unknown names are left out.
  LayerMask layerMask(std::initializer_list<std::string_view> names) const;

  // The first collider along the ray within distance (world units). No mask
  // means the project's ray-cast layers. Whether triggers count and whether a
  // ray starting inside a collider hits it are project settings.
  std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                      std::optional<LayerMask> mask = std::nullopt);
  // Every collider whose shape holds the point.
  std::vector<Collider2D*> overlapPointAll(Vec2 point, std::optional<LayerMask> mask = std::nullopt);

  std::size_t bodyCount() const;  // bodies in the world, own static bodies of colliders included
  std::int64_t stepCount() const { return steps_; }

  std::string checkScene(const SceneData&) const override;
  void physics() override;

 private:
  friend class RigidBody2D;
  friend class Collider2D;
  struct World;

  World& world();
  void bodyEnabled(RigidBody2D& body);
  void bodyDisabled(RigidBody2D& body, bool reattach);
  void bodyTypeChanged(RigidBody2D& body);
  void massChanged(RigidBody2D& body);
  void colliderEnabled(Collider2D& collider);
  void colliderDisabled(Collider2D& collider);
  void colliderChanged(Collider2D& collider);
  void step();

  Engine& engine_;
  std::unique_ptr<World> world_;
  double accumulator_ = 0;
  std::int64_t steps_ = 0;
};

}  // namespace engine
