/*
 * Turns the JSON of a scene or of the resource templates into trees of objects with their
 * components. The work runs in two passes: buildObject and readComponents create the objects and
 * queue each component's JSON in pending_, then fillFields reads the values, when names can be
 * looked up among the objects in built_. Both lists hold plain pointers, into the trees and into
 * the JSON document, so these must stay in place until the fields are filled. Errors deep in the
 * recursion travel as a SceneError up to buildSceneFrom or buildTemplates, which return it as
 * text; an empty text means success.
 */
#include "platform/core/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/copier.h"
#include "platform/core/engine.h"
#include "platform/core/physics_bounds.h"
#include "platform/core/scene_path.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Thrown inside the builder only; buildScene turns it into one message.
struct SceneError {
  // An empty object or field is left out of the final message, for errors that belong to the file
  // as a whole.
  std::string object, field, message;
  const char* place = "object";  // what `object` names: an object or a tween group
};

// Being noreturn, it lets callers go on as if the check had passed, with no else branch or dummy
// return value.
[[noreturn]] void fail(std::string object, std::string field, std::string message) {
  throw SceneError{std::move(object), std::move(field), std::move(message)};
}

// Path a.json, object Door, field layer and message "expected a layer name" give: a.json: object
// "Door": field "layer": expected a layer name.
std::string describe(const std::string& path, const SceneError& e) {
  std::string where = path;
  if (!e.object.empty()) where += std::string(": ") + e.place + " \"" + e.object + "\"";
  if (!e.field.empty()) where += ": field \"" + e.field + "\"";
  return where + ": " + e.message;
}

// The limit lies just under the largest float (about 3.4028e38), so the narrowing cast below stays
// in range: 1e39 is a valid double but is refused here.
float number(const json& v, const std::string& obj, const std::string& field) {
  if (!v.is_number()) fail(obj, field, "expected a number");
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 3.4e38) fail(obj, field, "must be a finite number");
  return static_cast<float>(d);
}

// The third number is optional and defaults to 0, so [4, 5] gives (4, 5, 0).
Vec3 vec3(const json& v, const std::string& obj, const std::string& field) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(obj, field, "expected [x, y] or [x, y, z]");
  return {number(v[0], obj, field), number(v[1], obj, field), v.size() == 3 ? number(v[2], obj, field) : 0.f};
}

// Passes v through unchanged when it is within the limit. It never clamps: a value out of bounds
// is an error that names the limit.
Vec3 bounded(Vec3 v, float limit, const std::string& obj, const std::string& field) {
  if (!within(v, limit)) fail(obj, field, boundText(limit));
  return v;
}

// Takes either hex text or a list of three or four numbers; without an alpha the colour is opaque.
// "#ff0080" gives red 1, green 0, blue 128/255 (about 0.502) and alpha 1.
Color color(const json& v, const std::string& obj, const std::string& field) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // The digits are checked before std::stoi sees them: stoi throws its own exception on bad
    // text, which the handlers for SceneError would not catch, and it accepts signs and spaces.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // i is the index of the first digit of a pair. Index 0 holds the '#', so the pairs start at
      // 1, 3, 5 and 7.
      auto byte = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
      return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    }
    fail(obj, field, "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) fail(obj, field, "expected \"#rrggbb\" or [r, g, b, a]");
  // List entries are used as they are, not divided by 255, and need only be finite numbers.
  return {number(v[0], obj, field), number(v[1], obj, field), number(v[2], obj, field),
          v.size() == 4 ? number(v[3], obj, field) : 1.f};
}

// Fills a component's fields from its JSON object. References are only
// noted here and resolved once every object of the file exists.
class Reader : public FieldVisitor {
 public:
  using Resolver = std::function<Object*(const std::string&)>;
  // Keeps references to the component's JSON and to the engine, so both must outlive the reader.
  // One reader serves one component, since seen_ gathers the names for finish.
  Reader(const json& spec, std::string object, Engine& engine, Resolver resolve)
      : spec_(spec), object_(std::move(object)), engine_(engine), resolve_(std::move(resolve)) {}

  // Call it after the component has visited its fields: a key that no visit asked for is then a
  // misspelt or unsupported one. "type" and "enabled" are exempt because readComponents has
  // handled them.
  void finish() const {
    for (auto& [key, value] : spec_.items())
      if (key != "type" && key != "enabled" && !seen_.count(key)) fail(object_, key, "unknown field");
  }

  // A key that is absent leaves v untouched, here and in the other visits, so a new component
  // keeps its default and a template copy the value it came with.
  void visit(std::string_view name, bool& v) override {
    if (const json* j = value(name)) {
      if (!j->is_boolean()) fail(object_, field(name), "expected true or false");
      v = j->get<bool>();
    }
  }
  // The test goes by how the number is written: 3 passes, 3.0 is refused.
  void visit(std::string_view name, int& v) override {
    if (const json* j = value(name)) {
      if (!j->is_number_integer()) fail(object_, field(name), "expected a whole number");
      v = j->get<int>();
    }
  }
  void visit(std::string_view name, float& v) override {
    if (const json* j = value(name)) v = number(*j, object_, field(name));
  }
  void visit(std::string_view name, std::string& v) override {
    if (const json* j = value(name)) {
      if (!j->is_string()) fail(object_, field(name), "expected a text");
      v = j->get<std::string>();
    }
  }
  // Goes through vec3, so a third number is accepted and checked, then dropped.
  void visit(std::string_view name, Vec2& v) override {
    if (const json* j = value(name)) {
      Vec3 w = vec3(*j, object_, field(name));
      v = {w.x, w.y};
    }
  }
  void visit(std::string_view name, Vec3& v) override {
    if (const json* j = value(name)) v = vec3(*j, object_, field(name));
  }
  void visit(std::string_view name, Color& v) override {
    if (const json* j = value(name)) v = color(*j, object_, field(name));
  }
  // Both a missing key and null leave v as it was; null does not clear it. A name that resolves to
  // nothing is an error rather than an empty reference.
  void visit(std::string_view name, ObjectRef& v) override {
    const json* j = value(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) fail(object_, field(name), "expected an object name");
    Object* target = resolve_(j->get<std::string>());
    if (!target) fail(object_, field(name), "no object named \"" + j->get<std::string>() + "\"");
    v = target;
  }
  // The file names only the object; the reference itself picks the component of its type on that
  // object, and null from pick means there is none.
  void visit(std::string_view name, ComponentRefBase& v) override {
    const json* j = value(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) fail(object_, field(name), "expected an object name");
    Object* target = resolve_(j->get<std::string>());
    if (!target) fail(object_, field(name), "no object named \"" + j->get<std::string>() + "\"");
    Component* c = v.pick(*target);
    if (!c)
      fail(object_, field(name), "object \"" + target->name() + "\" has no component of the right type");
    v.set(c);
  }
  // Only the part before '#' is a file name, so "ui/icons.png#play" is checked as "ui/icons.png",
  // while the field keeps the whole text.
  void visit(std::string_view name, SpriteRef& v) override {
    const json* j = value(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) fail(object_, field(name), "expected a sprite file name");
    std::string path = j->get<std::string>();
    std::string file = path.substr(0, path.find('#'));
    // An empty reason means the path is accepted. This comes before the file system is asked about
    // the file.
    if (std::string why = whyOutsideScenes(engine_.settings().scenesDir, file); !why.empty())
      fail(object_, field(name), why);
    // A path the file system cannot look at (a part over 255 bytes, a loop
    // of links) is refused like a missing file, with the reason.
    std::error_code ec;
    // The overload with an error code reports trouble through ec instead of throwing a filesystem
    // exception, which nothing here would turn into a message.
    if (!fs::exists(fs::path(engine_.settings().scenesDir) / file, ec))
      fail(object_, field(name),
           "no sprite file \"" + file + "\" under " + engine_.settings().scenesDir +
               (ec ? " (" + ec.message() + ")" : ""));
    v.path = path;
  }
  // The list takes the length of the JSON array, replacing whatever length it had. For each entry,
  // element_ is set and the list calls back into this reader, whose value() then hands out that
  // entry instead of looking up a key.
  void visit(std::string_view name, ListField& v) override {
    const json* j = value(name);
    if (!j) return;
    if (!j->is_array()) fail(object_, field(name), "expected a list");
    v.resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
      element_ = &(*j)[i];
      index_ = static_cast<int>(i);
      v.element(i, *this, name);
    }
    // Back to lookup by key; otherwise the next field would read the last list entry again. A
    // failure in the loop skips this, but the reader is then discarded with it.
    element_ = nullptr;
    index_ = -1;
  }
  // Stores the position of the matching name: with the names Left and Right, "Right" gives 1. The
  // match is exact, including case.
  void visitChoice(std::string_view name, int& v, std::span<const std::string_view> names) override {
    const json* j = value(name);
    if (!j) return;
    if (j->is_string())
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == j->get<std::string>()) {
          v = static_cast<int>(i);
          return;
        }
    // Reached for an unknown name and for a value that is not text, so both get the same message
    // with the names allowed.
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    fail(object_, field(name), "expected one of: " + list);
  }

 private:
  // Null means the key is absent. Inside a list the name is ignored and not recorded, as the
  // list's own name went into seen_ before element_ was set.
  const json* value(std::string_view name) {
    if (element_) return element_;
    seen_.insert(std::string(name));
    auto it = spec_.find(name);
    return it == spec_.end() ? nullptr : &*it;
  }
  // The field name for messages; entry 2 of a list called points reads points[2], counting from 0.
  std::string field(std::string_view name) const {
    return index_ < 0 ? std::string(name) : std::string(name) + "[" + std::to_string(index_) + "]";
  }

  const json& spec_;
  std::string object_;
  Engine& engine_;
  Resolver resolve_;
  std::set<std::string, std::less<>> seen_;
  const json* element_ = nullptr;
  int index_ = -1;
};

// Reads a JSON file; the message says where the text stops making sense.
std::string readJson(const std::string& path, json& doc) {
  std::ifstream in(path);
  if (!in) return path + ": cannot open the file";
  try {
    doc = json::parse(in);
  } catch (const json::exception& e) {
    // Syntax errors and numbers too large for a double both end up here.
    std::string why = e.what();
    // The library's messages open with an identifier in square brackets; cutting after the first
    // "] " leaves the readable part, with line and column for a syntax error.
    if (auto at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
    return path + ": not valid JSON (" + why + ")";
  }
  return {};
}

// The keys buildObject accepts. A new key must be added here as well as read there, or files that
// use it are refused.
const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                           "rotation", "scale", "components", "children", "template"};

}  // namespace

// doc must live through the whole build, because the queued fields point into it.
std::string SceneBuilder::buildScene(const std::string& path, std::vector<std::unique_ptr<Object>>& roots,
                                     SceneData& data) {
  json doc;
  if (auto err = readJson(path, doc); !err.empty()) return err;
  return buildSceneFrom(doc, path, roots, data);
}

// Camera first, then objects, then groups, and the fields last. The order shows in the result: the
// camera is the first root, and the first object found by its name.
std::string SceneBuilder::buildSceneFrom(const json& doc, const std::string& path,
                                         std::vector<std::unique_ptr<Object>>& roots, SceneData& data) {
  std::vector<std::unique_ptr<Object>> built;
  try {
    if (!doc.is_object()) fail("", "", "a scene file is a JSON object");
    for (auto& [key, value] : doc.items())
      if (key != "objects" && key != "groups" && key != "camera") fail("", key, "unknown top-level key");
    data.name = fs::path(path).stem().string();
    data.file = path;
    if (doc.contains("camera")) readCamera(doc["camera"], built);
    if (doc.contains("objects")) {
      if (!doc["objects"].is_array()) fail("", "objects", "expected a list of objects");
      for (auto& o : doc["objects"]) built.push_back(buildObject(o, nullptr, 0));
    }
    if (doc.contains("groups")) readGroups(doc["groups"], data);
    // Waiting until the whole file is built lets a component refer to an object that appears
    // further down.
    fillFields();
  } catch (const SceneError& e) {
    return describe(path, e);
  }
  // The caller's roots change only here. On an error, built goes out of scope and frees the
  // objects made so far.
  roots = std::move(built);
  return {};
}

// Indexes the specs by name first, so a template can place one that comes later in the file, then
// builds each and returns them in file order, with repeats of a name at the end.
std::string SceneBuilder::buildTemplates(const std::string& path,
                                         std::vector<std::unique_ptr<Object>>& templates) {
  json doc;
  if (auto err = readJson(path, doc); !err.empty()) return err;
  std::vector<std::unique_ptr<Object>> built;
  try {
    if (!doc.is_object() || !doc.contains("templates") || !doc["templates"].is_array())
      fail("", "templates", "expected {\"templates\": [objects...]}");
    // emplace keeps the first spec of a name and ignores later ones, which the address comparison
    // below relies on.
    for (auto& o : doc["templates"])
      if (o.is_object() && o.contains("name") && o["name"].is_string())
        templateSpecs_.emplace(o["name"].get<std::string>(), &o);
    // Each on its own, in file order; one placed by an earlier one is built already.
    std::vector<std::string> order;
    std::vector<std::unique_ptr<Object>> others;
    for (auto& o : doc["templates"]) {
      // An entry whose address is not the indexed one repeats a name. For A, B, A the result is A,
      // B and then the second A.
      if (!o.is_object() || !o.contains("name") || !o["name"].is_string() ||
          templateSpecs_[o["name"].get<std::string>()] != &o) {
        others.push_back(buildObject(o, nullptr, 0));  // unnamed (an error) or a second of a name
        continue;
      }
      std::string name = o["name"].get<std::string>();
      // The returned pointer is not needed: the call leaves the finished template in
      // builtTemplates_, or finds it there already.
      templateNamed(name, name);
      order.push_back(name);
    }
    // Moved out only after every template is built, since a later one may still copy from an
    // earlier one in the map.
    for (auto& name : order) built.push_back(std::move(builtTemplates_[name]));
    for (auto& o : others) built.push_back(std::move(o));
    // Serves the entries in others; the named templates had their fields filled inside
    // templateNamed.
    fillFields();
  } catch (const SceneError& e) {
    return describe(path, e);
  }
  templates = std::move(built);
  return {};
}

// Sets up the camera object with its tag and a position 10 back along z, then lets the file
// override the defaults. Unlike buildObject it takes no name, layer or children.
void SceneBuilder::readCamera(const json& spec, std::vector<std::unique_ptr<Object>>& roots) {
  if (!spec.is_object()) fail("Main Camera", "camera", "expected an object");
  std::unique_ptr<Object> cam = engine_.newObject("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 0, -10});
  Camera* c = static_cast<Camera*>(cam->add("Camera"));
  for (auto& [key, value] : spec.items()) {
    if (key == "position")
      cam->setLocalPosition(vec3(value, "Main Camera", "position"));
    else if (key == "halfHeight")
      c->halfHeight = number(value, "Main Camera", "halfHeight");
    else if (key == "background")
      c->background = color(value, "Main Camera", "background");
    else if (key == "components")
      readComponents(value, *cam);  // behaviours on the camera, beside its Camera
    else
      fail("Main Camera", key, "unknown camera field");
  }
  // Checked after the loop, so it covers the component's default as well as a value from the file.
  if (!(c->halfHeight > 0)) fail("Main Camera", "halfHeight", "must be above 0");
  // Makes the camera available to references under the name "Main Camera".
  built_.push_back(cam.get());
  roots.push_back(std::move(cam));
}

namespace {

// Counts levels, the object itself included: 1 without children, 2 with children but no
// grandchildren.
int height(const Object& o) {
  int h = 0;
  for (auto& c : o.children()) h = std::max(h, height(*c));
  return h + 1;
}

}  // namespace

// Looks among the templates already built, then among the specs of the file being read, then in
// the engine. The result stays owned by the map or the engine and is meant for copying; objectName
// serves only the error messages.
const Object* SceneBuilder::templateNamed(const std::string& name, const std::string& objectName) {
  if (auto it = builtTemplates_.find(name); it != builtTemplates_.end()) return it->second.get();
  auto spec = templateSpecs_.find(name);
  if (spec == templateSpecs_.end()) return engine_.findTemplate(name);
  // The chain holds the templates whose building has begun but not finished, so meeting a name
  // again means a cycle. If A places B and B places A, the chain is A, B and the message says that
  // "A" includes itself through "B".
  if (auto at = std::find(templateChain_.begin(), templateChain_.end(), name); at != templateChain_.end()) {
    std::string through;
    // Each name brings its closing quote and each joiner the next opening one; the first opening
    // quote is added in the message below.
    for (auto k = at + 1; k != templateChain_.end(); ++k)
      through += (through.empty() ? "" : " and \"") + *k + "\"";
    fail(objectName, "template",
         "template \"" + name + "\" includes itself" + (through.empty() ? "" : " through \"" + through));
  }
  // Each template starts again at depth 0, so the depth check in buildObject does not limit this
  // recursion; the length of the chain does.
  if (templateChain_.size() >= static_cast<std::size_t>(kMaxObjectDepth))
    fail(objectName, "template",
         "templates place templates more than " + std::to_string(kMaxObjectDepth) + " deep");
  // Built on its own, fields and all, before it is copied.
  templateChain_.push_back(name);
  // The outer build's lists are set aside, so that names inside the template resolve to its own
  // objects first and fillFields handles only its components.
  std::vector<PendingFields> pending = std::move(pending_);
  std::vector<Object*> built = std::move(built_);
  // A moved-from vector has no guaranteed content, so both are cleared to start empty.
  pending_.clear();
  built_.clear();
  std::unique_ptr<Object> t = buildObject(*spec->second, nullptr, 0);
  // Must run before the outer lists come back, and before the template is copied, so that a copy
  // starts from filled fields.
  fillFields();
  pending_ = std::move(pending);
  built_ = std::move(built);
  templateChain_.pop_back();
  const Object* made = t.get();
  builtTemplates_.emplace(name, std::move(t));
  return made;
}

// Makes either a copy of a template or a new object, then applies the other keys on top, which is
// how a file overrides a template. The caller owns the result; children are built by recursion.
std::unique_ptr<Object> SceneBuilder::buildObject(const json& spec, Object* parent, int depth) {
  if (!spec.is_object()) fail(parent ? parent->name() : "", "children", "an object must be a JSON object");
  // The root has depth 0, so depths 0 to 255 are accepted and 256 is refused.
  if (depth >= kMaxObjectDepth)
    fail(parent ? parent->name() : "", "children",
         "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  std::string name;
  if (auto it = spec.find("name"); it != spec.end()) {
    if (!it->is_string()) fail("", "name", "expected a text");
    name = it->get<std::string>();
  }
  std::unique_ptr<Object> o;
  if (auto it = spec.find("template"); it != spec.end()) {
    if (!it->is_string()) fail(name, "template", "expected a template name");
    const Object* t = templateNamed(it->get<std::string>(), name);
    if (!t) fail(name, "template", "no resource template \"" + it->get<std::string>() + "\"");
    // Checks the whole copy before making it: at depth 250 a template 6 levels high just fits,
    // while one of 7 would reach 257.
    if (depth + height(*t) > kMaxObjectDepth)
      fail(name, "template",
           "with template \"" + t->name() + "\" objects nest deeper than " + std::to_string(kMaxObjectDepth) +
               " levels");
    o = Copier(engine_).copy(*t);
    // The copy's own objects are found by name like any other.
    std::function<void(Object&)> note = [&](Object& x) {
      built_.push_back(&x);
      for (auto& c : x.children()) note(*c);
    };
    note(*o);
    // The name may be left out when a template supplies one. Renaming after the object was noted
    // is fine, because resolve compares names at lookup time.
    if (name.empty())
      name = o->name();
    else
      o->setName(name);
  } else {
    if (name.empty()) fail("", "name", "every object needs a name");
    o = engine_.newObject(name);
    built_.push_back(o.get());
  }
  // Done once the name is known, so that the message can give it even when it came from the
  // template.
  for (auto& [key, value] : spec.items())
    if (!kObjectKeys.count(key)) fail(name, key, "unknown object key");
  // Only the link upwards is set here; the parent adds the object to its children_ when this call
  // returns.
  o->parent_ = parent;
  o->forgetActive();
  if (auto it = spec.find("tag"); it != spec.end()) {
    if (!it->is_string()) fail(name, "tag", "expected a text");
    o->setTag(it->get<std::string>());
  }
  if (auto it = spec.find("layer"); it != spec.end()) {
    if (it->is_number_integer()) {
      // Compared as long long before being narrowed to int, so a huge number cannot wrap round to
      // a valid index. With 8 layers, 0 to 7 pass.
      if (it->get<long long>() < 0 || it->get<long long>() >= static_cast<long long>(engine_.layers().size()))
        fail(name, "layer", "no layer " + it->dump() + " in project.json");
      o->setLayer(it->get<int>());
    } else if (it->is_string()) {
      int index = engine_.layerIndex(it->get<std::string>());
      if (index < 0) fail(name, "layer", "no layer named \"" + it->get<std::string>() + "\" in project.json");
      o->setLayer(index);
    } else {
      fail(name, "layer", "expected a layer name");
    }
  }
  if (auto it = spec.find("active"); it != spec.end()) {
    if (!it->is_boolean()) fail(name, "active", "expected true or false");
    o->active_ = it->get<bool>();
    o->forgetActive();
  }
  // Any object may carry a body or collider, now or once code adds one.
  if (auto it = spec.find("position"); it != spec.end())
    o->setLocalPosition(
        bounded(vec3(*it, name, "position"), PhysicsBounds::kMaxCoordinate, name, "position"));
  if (auto it = spec.find("rotation"); it != spec.end()) o->setLocalEuler(vec3(*it, name, "rotation"));
  if (auto it = spec.find("scale"); it != spec.end())
    o->setLocalScale(bounded(vec3(*it, name, "scale"), PhysicsBounds::kMaxScale, name, "scale"));
  if (auto it = spec.find("components"); it != spec.end()) readComponents(*it, *o);
  // On a template copy these children are added after the copied ones; they do not replace or
  // change them, even under the same name.
  if (auto it = spec.find("children"); it != spec.end()) {
    if (!it->is_array()) fail(name, "children", "expected a list");
    for (auto& c : *it) o->children_.push_back(buildObject(c, o.get(), depth + 1));
  }
  return o;
}

// Creates or picks the component for each entry and sets its type, owner and enabled flag. The
// other fields are only queued, as their references may name objects not built yet.
void SceneBuilder::readComponents(const json& list, Object& o) {
  const std::string& name = o.name();
  if (!list.is_array()) fail(name, "components", "expected a list");
  // On a template copy, a type the template already has overrides the
  // fields named here (in order, one entry per component of that type).
  std::vector<Component*> overridable;
  // Taken before the loop, so components added below are not candidates. If the template has one
  // component of a type and the file lists two, the first entry overrides it and the second adds
  // another; on a new object both are added.
  for (auto& c : o.components_) overridable.push_back(c.get());
  for (auto& c : list) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      fail(name, "components", "each component needs a \"type\"");
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = engine_.registry().find(type);
    if (!info) fail(name, "type", "unknown component or behaviour \"" + type + "\"");
    Component* comp = nullptr;
    // Compares the address of the type's registry entry, so only the exact type matches, not a
    // derived one.
    auto same = std::find_if(overridable.begin(), overridable.end(),
                             [&](Component* x) { return &x->type() == info; });
    if (same != overridable.end()) {
      comp = *same;
      // Taken off the list so that the next entry of this type gets the next component.
      overridable.erase(same);
    } else {
      std::unique_ptr<Component> made = info->create();
      made->type_ = info;
      made->object_ = &o;
      comp = made.get();
      o.components_.push_back(std::move(made));
    }
    if (auto e = c.find("enabled"); e != c.end()) {
      if (!e->is_boolean()) fail(name, type + ".enabled", "expected true or false");
      comp->enabled_ = e->get<bool>();
    }
    // Both pointers stay good while the list grows: the component is owned through a unique_ptr,
    // so its address does not change, and the entry lives in the JSON document.
    pending_.push_back({comp, &c, name});
  }
}

// The first object in building order wins when several share a name, and objects of this file come
// before kept ones. Null means no match, which the reader reports.
Object* SceneBuilder::resolve(const std::string& name) const {
  for (Object* o : built_)
    if (o->name() == name) return o;
  // An object kept from an earlier scene; the rest of the running scene is
  // about to go, so a reference to it would dangle.
  Object* found = nullptr;
  // The visit goes on after a match, so found is tested first to keep the first one.
  engine_.forEachObject([&](Object& o) {
    if (found || o.name() != name) return;
    const Object* root = &o;
    while (root->parent()) root = root->parent();
    // The mark is read from the root, so a child of a kept object qualifies too.
    if (root->keptAcrossLoads()) found = &o;
  });
  return found;
}

// For each queued component: the component offers its fields to the reader, finish refuses
// leftover keys, and checkFields judges the values together. Stops at the first error.
void SceneBuilder::fillFields() {
  for (auto& p : pending_) {
    Reader reader(*p.spec, p.objectName, engine_, [this](const std::string& n) { return resolve(n); });
    try {
      p.component->fields(reader);
      reader.finish();
    } catch (SceneError& e) {
      // Puts the component's type in front, so speed on a Mover reads Mover.speed. Catching by
      // reference and rethrowing with a bare throw keeps the change.
      e.field = std::string(p.component->typeName()) + "." + e.field;
      throw;
    }
    // Outside the try block, so the type is added once, by hand. An empty message means the fields
    // are accepted.
    Component::FieldError err = p.component->checkFields();
    if (!err.message.empty())
      fail(p.objectName, std::string(p.component->typeName()) + "." + err.field, err.message);
  }
  // The entries are used up; a later call must not fill these components again.
  pending_.clear();
}

// Copies the tween groups into data as plain values. Target names are kept as text and not looked
// up here, so a tween for a missing object passes.
void SceneBuilder::readGroups(const json& spec, SceneData& data) {
  if (!spec.is_array()) fail("", "groups", "expected a list of tween groups");
  for (auto& g : spec) {
    if (!g.is_object() || !g.contains("id") || !g["id"].is_string())
      fail("", "groups", "each tween group needs a text \"id\"");
    TweenGroupSpec group{g["id"].get<std::string>(), {}};
    // A reference into group, which is why group is moved away only after the last message that
    // could use it.
    const std::string& where = group.id;
    try {
      for (auto& other : data.groups)
        if (other.id == group.id) fail(where, "id", "two tween groups have this id");
      for (auto& [key, value] : g.items())
        if (key != "id" && key != "tweens") fail(where, key, "unknown tween group key");
      if (g.contains("tweens")) {
        if (!g["tweens"].is_array()) fail(where, "tweens", "expected a list");
        for (auto& t : g["tweens"]) {
          if (!t.is_object()) fail(where, "tweens", "each tween is an object");
          TweenSpec s;
          for (auto& [key, value] : t.items()) {
            // These texts are stored as written; whether a kind or ease exists is not checked
            // here.
            if (key == "target" || key == "kind" || key == "ease" || key == "onComplete") {
              if (!value.is_string()) fail(where, key, "expected a text");
              std::string text = value.get<std::string>();
              (key == "target" ? s.target
               : key == "kind" ? s.kind
               : key == "ease" ? s.ease
                               : s.onComplete) = text;
            } else if (key == "to") {
              // Records which form was given: value holds a single number, to holds a vector, and
              // the limit check below picks the same one.
              s.toIsNumber = value.is_number();
              if (s.toIsNumber)
                s.value = value.get<float>();
              else
                s.to = vec3(value, where, "to");
            } else if (key == "duration") {
              s.duration = number(value, where, key);
            } else if (key == "delay") {
              s.delay = number(value, where, key);
            } else {
              fail(where, key, "unknown tween key");
            }
          }
          // Tweens move and scale objects that bodies may follow.
          float limit = s.kind.rfind("scale", 0) == 0             ? PhysicsBounds::kMaxScale
                        : s.kind.find("ove") != std::string::npos ? PhysicsBounds::kMaxCoordinate
                                                                  : 0;
          // Waits until all keys are read, since the limit depends on the kind. A kind starting
          // with "scale" gets the scale limit, one containing "ove" (Move or move) the coordinate
          // limit, and for others a limit of 0 means no check.
          if (limit > 0 && !(s.toIsNumber ? within(s.value, limit) : within(s.to, limit)))
            fail(where, "to", boundText(limit));
          // A missing key and an empty text look the same here, and both are refused.
          if (s.target.empty()) fail(where, "target", "a tween needs a target object");
          if (s.kind.empty()) fail(where, "kind", "a tween needs a kind");
          // Asks the JSON itself, because 0 is a valid value to go to and could not be told from a
          // missing one.
          if (!t.contains("to")) fail(where, "to", "a tween needs a value to go to");
          group.tweens.push_back(std::move(s));
        }
      }
    } catch (SceneError& e) {
      e.place = "tween group";  // every message below names the group
      throw;
    }
    data.groups.push_back(std::move(group));
  }
}

}  // namespace engine
