/*
 * Registers the 2D and 3D physics component types and systems with an engine, and gives a driver
 * the raycast2d and pick commands. The commands look their system up in the driver's engine at
 * each call, so installPhysics has to have run on that engine; otherwise they throw a DriverError.
 * Malformed request fields throw as well, before the query runs, while a query that finds nothing
 * is a normal reply holding null.
 */
#include "platform/physics/install.h"

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/driver/fields.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/physics_3d.h"
#include "platform/physics/pointer_events.h"
#include "platform/physics/rigid_body_2d.h"

namespace engine {

namespace {

using nlohmann::json;

// Finite and within the world's range: Box2D asserts on rays it cannot represent.
Vec2 readVec2(const json& r, const char* key) {
  const json& v = requireField(r, key);
  // The array's size and element types are settled here, so both elements exist and are numbers
  // when numberValue checks their range.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw DriverError(std::string("field \"") + key + "\" must be [x, y]");
  return {static_cast<float>(numberValue(v[0], key, -kMaxWorldCoordinate, kMaxWorldCoordinate)),
          static_cast<float>(numberValue(v[1], key, -kMaxWorldCoordinate, kMaxWorldCoordinate))};
}

LayerMask readLayers(const Engine& engine, const json& list) {
  if (!list.is_array()) throw DriverError("\"layers\" must be a list of layer names");
  LayerMask mask = 0;
  for (const json& name : list) {
    // An entry that is not a string takes the same -1 path as an unknown name, so one bad entry
    // rejects the whole list.
    int index = name.is_string() ? engine.layerIndex(name.get<std::string>()) : -1;
    if (index < 0) throw DriverError("\"layers\": no layer named " + name.dump());
    mask |= layerBit(index);
  }
  return mask;
}

}  // namespace

void installPhysics(Engine& engine) {
  Registry& r = engine.registry();
  r.add<RigidBody2D>("RigidBody2D");
  r.add<BoxCollider2D>("BoxCollider2D");
  r.add<CircleCollider2D>("CircleCollider2D");
  r.add<BoxCollider>("BoxCollider");
  // Presses first, in the input stage after the UI's; the world steps in the physics stage.
  engine.addSystem<PointerEvents>(engine);
  engine.addSystem<Physics2D>(engine);
  engine.addSystem<Physics3D>(engine);
}

void installPhysicsCommands(Driver& driver) {
  // {"cmd":"raycast2d","origin":[x,y],"direction":[x,y],"distance":d,"layers":["Default"]}
  // -> "hit": {"object","collider","point","normal","distance"} or null.
  driver.addCommand("raycast2d", [&driver](const json& r, json& reply) {
    Engine& engine = driver.engine();
    Physics2D* physics = engine.system<Physics2D>();
    if (!physics) throw DriverError("no 2D physics in this engine");
    Vec2 origin = readVec2(r, "origin"), direction = readVec2(r, "direction");
    auto distance =
        static_cast<float>(numberField(r, "distance", 0, kMaxWorldCoordinate, kMaxWorldCoordinate));
    std::optional<LayerMask> mask;
    // Without the field the mask stays unset and raycast uses the project's ray-cast layers. An
    // empty list is different: it gives mask 0, which matches no numbered layer, so the reply is
    // null.
    if (r.contains("layers")) mask = readLayers(engine, r["layers"]);
    auto hit = physics->raycast(origin, direction, distance, mask);
    if (!hit) {
      reply["hit"] = nullptr;
      return;
    }
    reply["hit"] = {{"object", hit->object->name()},
                    {"collider", std::string(hit->collider->typeName())},
                    {"point", {hit->point.x, hit->point.y}},
                    {"normal", {hit->normal.x, hit->normal.y}},
                    {"distance", hit->distance}};
  });
  // {"cmd":"pick","x":..,"y":..,"space":"world"|"screen"} -> "object": the name a press there reaches, or
  // null.
  driver.addCommand("pick", [&driver](const json& r, json& reply) {
    PointerEvents* pointer = driver.engine().system<PointerEvents>();
    if (!pointer) throw DriverError("no pointer events in this engine");
    Object* o = pointer->pick(driver.readPoint(r, "x", "y"));
    reply["object"] = o ? json(o->name()) : json(nullptr);
  });
}

}  // namespace engine
