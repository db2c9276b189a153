// Small scene builders and recording behaviours for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "tests/support/scene_folder.h"

namespace physics_test {

using nlohmann::json;

// A braced list of one element reads as that element: make it a list again.
inline json list(json items) {
  // An argument written as {} arrives as null, so a test can skip the components and still pass
  // children.
  if (items.is_null()) return json::array();
  return items.is_array() ? items : json::array({std::move(items)});
}

// Builds one scene entry, with children nested in the same form. Keys it does not cover, such as
// layer, rotation or scale, are set by the test on the returned value.
inline json object(const std::string& name, engine::Vec3 position, json components = json::array(),
                   json children = json::array()) {
  return {{"name", name},
          {"position", {position.x, position.y, position.z}},
          {"components", list(std::move(components))},
          {"children", list(std::move(children))}};
}

// Keys in extra replace those in base, one level deep, so a test can override a default as well as
// add a field. Extra has to be a JSON object, or update throws.
inline json with(json base, const json& extra) {
  base.update(extra);
  return base;
}

inline json body(const std::string& type = "dynamic", const json& extra = json::object()) {
  return with({{"type", "RigidBody2D"}, {"bodyType", type}}, extra);
}
// Width and height are full sizes: a box of height 1 centred at -3 has its top at -2.5.
inline json box2d(float w, float h, const json& extra = json::object()) {
  return with({{"type", "BoxCollider2D"}, {"size", {w, h}}}, extra);
}
inline json circle(float r, const json& extra = json::object()) {
  return with({{"type", "CircleCollider2D"}, {"radius", r}}, extra);
}
inline json box3d(engine::Vec3 size, const json& extra = json::object()) {
  return with({{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}, extra);
}

// Names of the other objects of each contact call, in order.
class ContactLog : public engine::Behaviour {
 public:
  // Names are copied instead of keeping pointers, so the log can still be read after the other
  // object has been destroyed.
  std::vector<std::string> triggers, collisions;
  void onTriggerEnter2D(const engine::Contact2D& c) override { triggers.push_back(c.other->name()); }
  void onCollisionEnter2D(const engine::Contact2D& c) override { collisions.push_back(c.other->name()); }
};

class PointerLog : public engine::Behaviour {
 public:
  int down = 0, drag = 0, up = 0;
  void onPointerDown() override { ++down; }
  void onPointerDrag() override { ++drag; }
  void onPointerUp() override { ++up; }
};

// Must run before a scene that names these types is loaded, because the loader finds behaviours by
// their registered name.
inline void registerLogs(engine::Engine& e) {
  e.registry().add<ContactLog>("ContactLog");
  e.registry().add<PointerLog>("PointerLog");
}

// An engine with the scene "Test" open; project.json written when given;
// setup registers a test's own behaviours before the scene loads.
inline std::unique_ptr<engine::Engine> openScene(testing_support::SceneFolder& folder, const json& objects,
                                                 const json& project = nullptr,
                                                 const std::function<void(engine::Engine&)>& setup = {}) {
  if (!project.is_null()) folder.writeProject(project);
  // Going through list lets a test pass a scene of a single object in braces.
  folder.addScene("Test", {{"objects", list(objects)}});
  auto e = testing_support::makeEngine(folder);
  registerLogs(*e);
  if (setup) setup(*e);
  std::string err = e->openScene("Test");
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns one. A failed load is therefore reported, and the test goes on with the
  // engine as it is.
  EXPECT_EQ(err, "");
  return e;
}

// Throws when the object or component is absent, so a misspelt name ends the test with a message
// instead of a null dereference. The reference lasts as long as the component does.
template <class T>
T& component(engine::Engine& e, const std::string& objectName) {
  engine::Object* o = e.find(objectName);
  if (!o) throw std::runtime_error("no object " + objectName);
  T* c = o->get<T>();
  if (!c) throw std::runtime_error("no such component on " + objectName);
  return *c;
}

}  // namespace physics_test
