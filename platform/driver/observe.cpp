// A component's observable state as JSON, for the driver's object reply.
#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace engine {

namespace {

using nlohmann::json;

// Stores each visited field as one entry of out_, which it refers to but does not own, so the
// target must outlive the writer. Groups and list elements get an inner writer with a JSON object
// of its own, whose result is then stored whole.
class JsonWriter : public FieldVisitor {
 public:
  explicit JsonWriter(json& out) : out_(out) {}

  void visit(std::string_view n, bool& v) override { put(n, v); }
  void visit(std::string_view n, int& v) override { put(n, v); }
  void visit(std::string_view n, float& v) override { put(n, v); }
  void visit(std::string_view n, std::string& v) override { put(n, v); }
  void visit(std::string_view n, Vec2& v) override { put(n, json{v.x, v.y}); }
  void visit(std::string_view n, Vec3& v) override { put(n, json{v.x, v.y, v.z}); }
  void visit(std::string_view n, Color& v) override { put(n, json{v.r, v.g, v.b, v.a}); }
  // References are written as the name of the object they lead to, or null when unset, so the
  // output does not descend into other objects.
  void visit(std::string_view n, ObjectRef& v) override { put(n, v ? json(v->name()) : json(nullptr)); }
  void visit(std::string_view n, ComponentRefBase& v) override {
    Component* c = v.base();
    put(n, c ? json(c->object().name()) : json(nullptr));
  }
  void visit(std::string_view n, SpriteRef& v) override { put(n, v.empty() ? json(nullptr) : json(v.path)); }
  void visit(std::string_view n, ListField& v) override {
    json items = json::array();
    for (std::size_t i = 0; i < v.size(); ++i) {
      json one = json::object();
      JsonWriter inner(one);
      // In this mode put() ignores the name and uses the empty key, from which the bare value is
      // lifted out below. An element that visits nothing becomes null.
      inner.element_ = true;
      v.element(i, inner, n);
      items.push_back(one.contains("") ? one[""] : json(nullptr));
    }
    put(n, items);
  }
  void visitChoice(std::string_view n, int& v, std::span<const std::string_view> names) override {
    // An index without a name stays a number: with two names, 1 gives the second name and 5 gives
    // 5.
    put(n, v >= 0 && v < static_cast<int>(names.size()) ? json(std::string(names[v])) : json(v));
  }
  void visitGroup(std::string_view n, FieldGroup& group) override {
    if (!group.present()) return put(n, nullptr);
    json members = json::object();
    JsonWriter inner(members);
    group.members(inner);
    put(n, members);
  }

 private:
  void put(std::string_view name, json value) {
    out_[element_ ? std::string() : std::string(name)] = std::move(value);
  }
  json& out_;
  bool element_ = false;
};

}  // namespace

// The component's own fields join the same object after these entries, so a field called "type",
// "name" or "enabled" would replace the one set here.
json observeComponent(Component& c) {
  json j = json::object();
  if (c.isBehaviour()) {
    j["type"] = "Behaviour";
    j["name"] = std::string(c.typeName());
  } else {
    j["type"] = std::string(c.typeName());
  }
  j["enabled"] = c.enabled();
  JsonWriter writer(j);
  c.observe(writer);
  return j;
}

}  // namespace engine
