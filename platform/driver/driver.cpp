#include "platform/driver/driver.h"

#include <cmath>
#include <istream>
#include <ostream>

namespace engine {

using nlohmann::json;

namespace {

const json& require(const json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end()) throw DriverError(std::string("missing field \"") + key + "\"");
  return *it;
}

double number(const json& request, const char* key) {
  const json& v = require(request, key);
  if (!v.is_number()) throw DriverError(std::string("field \"") + key + "\" must be a number");
  return v.get<double>();
}

double numberOr(const json& request, const char* key, double fallback) {
  return request.contains(key) ? number(request, key) : fallback;
}

bool flagOr(const json& request, const char* key, bool fallback) {
  auto it = request.find(key);
  if (it == request.end()) return fallback;
  if (!it->is_boolean()) throw DriverError(std::string("field \"") + key + "\" must be true or false");
  return it->get<bool>();
}

std::string text(const json& request, const char* key) {
  const json& v = require(request, key);
  if (!v.is_string()) throw DriverError(std::string("field \"") + key + "\" must be a text");
  return v.get<std::string>();
}

Object& namedObject(Engine& engine, const json& request) {
  std::string name = text(request, "name");
  Object* o = engine.find(name);
  if (!o) throw DriverError("no object named \"" + name + "\"");
  return *o;
}

struct KeyName {
  const char* name;
  Key key;
};
constexpr KeyName kKeys[] = {
    {"back", Key::Back}, {"delete", Key::Delete}, {"w", Key::W}, {"a", Key::A},
    {"s", Key::S},       {"d", Key::D},           {"l", Key::L}, {"lshift", Key::LeftShift}};

struct PhaseName {
  const char* name;
  TouchPhase phase;
};
constexpr PhaseName kPhases[] = {{"began", TouchPhase::Began},
                                 {"moved", TouchPhase::Moved},
                                 {"stationary", TouchPhase::Stationary},
                                 {"ended", TouchPhase::Ended},
                                 {"cancelled", TouchPhase::Cancelled}};

// Stepping commands give up after this much game time unless told otherwise.
constexpr double kDefaultTimeout = 60;

}  // namespace

Driver::Driver(Engine& engine) : engine_(engine) {
  runFrame_ = [this] { engine_.step(); };
  centre_ = [](const Object& o) { return o.position(); };
  addBuiltins();
}

void Driver::addCommand(std::string name, Command command) {
  commands_[std::move(name)] = std::move(command);
}

void Driver::stepFrame() { runFrame_(); }

void Driver::stamp(json& reply) const {
  reply["frame"] = engine_.clock().frame();
  reply["time"] = engine_.clock().time();
  reply["scene"] = engine_.sceneName();
  reply["index"] = engine_.sceneIndex();
}

json Driver::handle(std::string_view line) {
  json reply = {{"ok", true}};
  json request = json::parse(line, nullptr, false);
  try {
    if (request.is_discarded()) throw DriverError("not a JSON object: " + std::string(line.substr(0, 80)));
    if (!request.is_object()) throw DriverError("a command is a JSON object");
    std::string cmd = text(request, "cmd");
    auto it = commands_.find(cmd);
    if (it == commands_.end()) throw DriverError("unknown command \"" + cmd + "\"");
    it->second(request, reply);
  } catch (const DriverError& e) {
    reply = {{"ok", false}, {"error", e.what()}};
  } catch (const json::exception& e) {
    reply = {{"ok", false}, {"error", std::string("bad field: ") + e.what()}};
  }
  stamp(reply);
  return reply;
}

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  // The game may quit by itself (the exit dialog's "no"): the process ends
  // then, after the reply of the command that led to it.
  while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << handle(line).dump() << "\n";
    out.flush();
  }
  if (!quit_) engine_.quit();  // the input ended: leave as a quit would
  return 0;
}

Vec2 Driver::toScreen(const json& point, const json& request) const {
  if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
    throw DriverError("a point is [x, y]");
  Vec2 p{point[0].get<float>(), point[1].get<float>()};
  std::string space = request.value("space", "world");
  if (space == "screen") return p;
  if (space != "world") throw DriverError("\"space\" must be \"world\" or \"screen\"");
  return engine_.view().worldToScreen({p.x, p.y, 0});
}

Vec2 Driver::readPoint(const json& request, const char* xKey, const char* yKey) const {
  return toScreen(json{number(request, xKey), number(request, yKey)}, request);
}

json Driver::describe(const Object& o) const {
  json j;
  j["found"] = true;
  j["name"] = o.name();
  j["tag"] = o.tag();
  const auto& layers = engine_.layers();
  j["layer"] = o.layer() >= 0 && o.layer() < static_cast<int>(layers.size()) ? json(layers[o.layer()])
                                                                             : json(o.layer());
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["position"] = vec(o.position());
  j["localPosition"] = vec(o.localPosition());
  j["rotation"] = vec(o.euler());
  j["localRotation"] = vec(o.localEuler());
  j["scale"] = vec(o.localScale());
  j["lossyScale"] = vec(o.lossyScale());
  Vec2 screen = engine_.view().worldToScreen(o.position());
  j["screen"] = {screen.x, screen.y};
  j["parent"] = o.parent() ? json(o.parent()->name()) : json(nullptr);
  json children = json::array();
  for (auto& c : o.children())
    if (c->alive()) children.push_back(c->name());
  j["children"] = children;
  json components = json::array();
  for (auto& c : o.components())
    if (c->alive()) components.push_back(observeComponent(*c));
  j["components"] = components;
  return j;
}

void Driver::addBuiltins() {
  // ---- stepping
  addCommand("step", [this](const json& r, json&) {
    double frames = numberOr(r, "frames", 1);
    if (frames < 0 || frames != std::floor(frames))
      throw DriverError("\"frames\" must be a whole number >= 0");
    for (long i = 0; i < static_cast<long>(frames) && !engine_.quitRequested(); ++i) stepFrame();
  });
  addCommand("run", [this](const json& r, json&) {
    double seconds = number(r, "seconds");
    if (seconds < 0) throw DriverError("\"seconds\" must be >= 0");
    double end = engine_.clock().time() + seconds;
    while (engine_.clock().time() < end - kTimeEpsilon && !engine_.quitRequested()) stepFrame();
  });
  addCommand("until", [this](const json& r, json&) {
    double timeout = numberOr(r, "timeout", kDefaultTimeout);
    double end = engine_.clock().time() + timeout;
    std::function<bool()> met;
    std::string what;
    if (r.contains("scene")) {
      std::string scene = text(r, "scene");
      met = [this, scene] { return engine_.sceneName() == scene; };
      what = "scene \"" + scene + "\"";
    } else if (r.contains("trace")) {
      std::string needle = text(r, "trace");
      std::size_t from = engine_.log().events().size();
      met = [this, needle, from] {
        const auto& events = engine_.log().events();
        for (std::size_t i = from; i < events.size(); ++i)
          if (Log::toJson(events[i]).dump().find(needle) != std::string::npos) return true;
        return false;
      };
      what = "a trace event with \"" + needle + "\"";
    } else {
      throw DriverError("\"until\" needs \"scene\" or \"trace\"");
    }
    while (!met()) {
      if (engine_.clock().time() >= end - kTimeEpsilon || engine_.quitRequested())
        throw DriverError("timed out after " + std::to_string(timeout) + " s waiting for " + what);
      stepFrame();
    }
  });

  // ---- input
  addCommand("pointer", [this](const json& r, json&) {
    std::string action = text(r, "action");
    Vec2 p = readPoint(r, "x", "y");
    if (action == "down")
      engine_.input().setPointer(true, p);
    else if (action == "move")
      engine_.input().movePointer(p);
    else if (action == "up")
      engine_.input().setPointer(false, p);
    else
      throw DriverError("\"action\" must be down, move or up");
  });
  addCommand("touch", [this](const json& r, json&) {
    const json& id = require(r, "id");
    if (!id.is_number_integer()) throw DriverError("\"id\" must be a whole number");
    std::string phase = text(r, "phase");
    Vec2 p = readPoint(r, "x", "y");
    for (auto& [name, value] : kPhases)
      if (phase == name) {
        engine_.input().setTouch(id.get<int>(), value, p);
        return;
      }
    throw DriverError("\"phase\" must be began, moved, stationary, ended or cancelled");
  });
  addCommand("key", [this](const json& r, json&) {
    std::string key = text(r, "key");
    std::string action = text(r, "action");
    if (action != "down" && action != "up") throw DriverError("\"action\" must be down or up");
    for (auto& [name, value] : kKeys)
      if (key == name) {
        engine_.input().setKey(value, action == "down");
        return;
      }
    throw DriverError("unknown key \"" + key + "\"");
  });
  addCommand("tap", [this](const json& r, json&) {
    Vec2 p = readPoint(r, "x", "y");
    engine_.input().setPointer(true, p);
    stepFrame();
    engine_.input().setPointer(false, p);
    stepFrame();
  });
  addCommand("drag", [this](const json& r, json&) {
    Vec2 from = toScreen(require(r, "from"), r);
    Vec2 to = toScreen(require(r, "to"), r);
    double frames = numberOr(r, "frames", 10);
    if (frames < 1 || frames != std::floor(frames))
      throw DriverError("\"frames\" must be a whole number >= 1");
    engine_.input().setPointer(true, from);
    stepFrame();
    int n = static_cast<int>(frames);
    for (int i = 1; i <= n; ++i) {
      float k = static_cast<float>(i) / n;
      engine_.input().movePointer({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
      stepFrame();
    }
    engine_.input().setPointer(false, to);
    stepFrame();
  });
  addCommand("click", [this](const json& r, json&) {
    Object& o = namedObject(engine_, r);
    Vec2 p = engine_.view().worldToScreen(centre_(o));
    engine_.input().setPointer(true, p);
    stepFrame();
    engine_.input().setPointer(false, p);
    stepFrame();
  });

  // ---- reading and poking
  addCommand("object", [this](const json& r, json& reply) {
    std::string name = text(r, "name");
    if (flagOr(r, "all", false)) {
      json list = json::array();
      for (Object* o : engine_.findAll(name)) list.push_back(describe(*o));
      reply["objects"] = list;
      reply["found"] = !list.empty();
      return;
    }
    Object* o = engine_.find(name);
    if (!o) {
      reply["found"] = false;
      return;
    }
    reply.update(describe(*o));
  });
  addCommand("objects", [this](const json& r, json& reply) {
    std::string tag = r.contains("tag") ? text(r, "tag") : "";
    json list = json::array();
    engine_.forEachObject([&](Object& o) {
      if (!tag.empty() && o.tag() != tag) return;
      list.push_back(
          {{"name", o.name()}, {"active", o.activeInHierarchy()}, {"position", vec(o.position())}});
    });
    reply["objects"] = list;
  });
  addCommand("call", [this](const json& r, json&) {
    Object& o = namedObject(engine_, r);
    std::string op = text(r, "op");
    std::optional<int> arg;
    if (r.contains("arg") && !r["arg"].is_null()) {
      if (!r["arg"].is_number_integer()) throw DriverError("\"arg\" must be a whole number");
      arg = r["arg"].get<int>();
    }
    if (!o.offers(op)) {
      o.invoke(op, arg);  // writes the usual warning
      throw DriverError("object \"" + o.name() + "\" offers no operation \"" + op + "\"");
    }
    engine_.dispatch([&] { o.invoke(op, arg); });
  });
  addCommand("prefs", [this](const json&, json& reply) {
    engine_.prefs().flush();  // what the reply shows is on disk
    json values = json::object();
    for (auto& [k, v] : engine_.prefs().values()) values[k] = v;
    reply["values"] = values;
  });
  addCommand("setpref", [this](const json& r, json&) {
    std::string key = text(r, "key");
    const json& v = require(r, "value");
    if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
      throw DriverError("\"value\" must be a 32-bit whole number");
    engine_.prefs().set(key, v.get<int>());
    if (!engine_.prefs().flush())
      throw DriverError("the value is kept, but could not be saved: " + engine_.prefs().lastError());
  });
  addCommand("trace", [this](const json& r, json& reply) {
    double since = numberOr(r, "since", 0);
    if (since < 0) throw DriverError("\"since\" must be >= 0");
    const auto& events = engine_.log().events();
    json lines = json::array();
    for (std::size_t i = static_cast<std::size_t>(since); i < events.size(); ++i)
      lines.push_back(Log::toJson(events[i]));
    reply["lines"] = lines;
    reply["next"] = events.size();
  });
  addCommand("quit", [this](const json&, json&) {
    engine_.quit();
    quit_ = true;
  });
}

}  // namespace engine
