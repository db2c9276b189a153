#include "platform/driver/driver.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "platform/core/bounded_line.h"
#include "platform/core/trace_event.h"
#include "platform/core/utf8.h"
#include "platform/driver/fields.h"

namespace engine {

using nlohmann::json;

namespace {

const json& require(const json& request, const char* key) { return requireField(request, key); }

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
// How much of a refused line its error quotes.
constexpr std::size_t kQuoteBytes = 80;
constexpr std::int64_t kIntMin = INT32_MIN, kIntMax = INT32_MAX;

// A line quoted in an error: invalid bytes escaped, cut on a character.
std::string quote(std::string_view line) {
  std::string text = escapeInvalidUtf8(line);
  return std::string(cutUtf8(text, kQuoteBytes));
}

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
  reply["realTime"] = engine_.clock().realTime();
  reply["scene"] = engine_.sceneName();
  reply["index"] = engine_.sceneIndex();
}

json Driver::handle(std::string_view line) {
  json reply = {{"ok", true}};
  try {
    if (line.size() > kMaxLineBytes)
      throw DriverError("a line longer than " + std::to_string(kMaxLineBytes) +
                        " bytes is refused; the rest of it is skipped");
    if (std::size_t valid = validUtf8Prefix(line); valid != line.size())
      throw DriverError("not valid UTF-8 (byte " + std::to_string(valid) + "): " + quote(line));
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded()) throw DriverError("not a JSON object: " + quote(line));
    if (!request.is_object()) throw DriverError("a command is a JSON object");
    std::string cmd = text(request, "cmd");
    auto it = commands_.find(cmd);
    if (it == commands_.end()) throw DriverError("unknown command \"" + std::string(cutUtf8(cmd, 80)) + "\"");
    it->second(request, reply);
  } catch (const DriverError& e) {
    reply = {{"ok", false}, {"error", e.what()}};
  } catch (const json::exception& e) {
    reply = {{"ok", false}, {"error", std::string("bad field: ") + e.what()}};
  }
  stamp(reply);
  return reply;
}

std::string Driver::reply(std::string_view line) {
  // A name or message a handler wrote may still hold invalid bytes: they are
  // replaced rather than let the serialisation throw.
  return handle(line).dump(-1, ' ', false, json::error_handler_t::replace);
}

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  // The game may quit by itself (the exit dialog's "no"): the process ends
  // then, after the reply of the command that led to it.
  while (!quit_ && !engine_.quitRequested() && readBoundedLine(in, line) != LineRead::End) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << reply(line) << "\n";
    out.flush();
  }
  if (!quit_) engine_.quit();  // the input ended: leave as a quit would
  return exitCode();
}

int Driver::exitCode() const { return engine_.prefs().pending().empty() ? 0 : kExitUnsaved; }

Vec2 Driver::toScreen(const json& point, const json& request) const {
  if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
    throw DriverError("a point is [x, y]");
  return toScreen(point[0], point[1], "x", "y", request);
}

Vec2 Driver::toScreen(const json& x, const json& y, const char* xKey, const char* yKey,
                      const json& request) const {
  std::string space = request.value("space", "world");
  if (space != "world" && space != "screen") throw DriverError("\"space\" must be \"world\" or \"screen\"");
  // Far enough out for any use, near enough that float maths stays finite.
  if (space == "screen") {
    double sx = numberValue(x, xKey, -kMaxScreenOverhang, kScreenWidth + kMaxScreenOverhang);
    double sy = numberValue(y, yKey, -kMaxScreenOverhang, kScreenHeight + kMaxScreenOverhang);
    return {static_cast<float>(sx), static_cast<float>(sy)};
  }
  double wx = numberValue(x, xKey, -kMaxWorldCoordinate, kMaxWorldCoordinate);
  double wy = numberValue(y, yKey, -kMaxWorldCoordinate, kMaxWorldCoordinate);
  return engine_.view().worldToScreen({static_cast<float>(wx), static_cast<float>(wy), 0});
}

Vec2 Driver::readPoint(const json& request, const char* xKey, const char* yKey) const {
  return toScreen(require(request, xKey), require(request, yKey), xKey, yKey, request);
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
    std::int64_t frames = wholeField(r, "frames", 0, kMaxFrames, 1);
    for (std::int64_t i = 0; i < frames && !engine_.quitRequested(); ++i) stepFrame();
  });
  addCommand("run", [this](const json& r, json&) {
    // Counted in real seconds, the same as game seconds until the game is
    // paused: a paused game still runs its frames.
    double seconds = numberField(r, "seconds", 0, kMaxSeconds);
    double end = engine_.clock().realTime() + seconds;
    while (engine_.clock().realTime() < end - kTimeEpsilon && !engine_.quitRequested()) stepFrame();
  });
  addCommand("until", [this](const json& r, json&) {
    double timeout = numberField(r, "timeout", 0, kMaxSeconds, kDefaultTimeout);
    double end = engine_.clock().realTime() + timeout;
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
      if (engine_.clock().realTime() >= end - kTimeEpsilon || engine_.quitRequested())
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
    int id = static_cast<int>(wholeField(r, "id", kIntMin, kIntMax));
    std::string phase = text(r, "phase");
    Vec2 p = readPoint(r, "x", "y");
    for (auto& [name, value] : kPhases)
      if (phase == name) {
        engine_.input().setTouch(id, value, p);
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
  // As when the window loses focus or the app goes to the background.
  addCommand("blur", [this](const json&, json&) { engine_.input().loseFocus(); });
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
    std::int64_t n = wholeField(r, "frames", 1, kMaxFrames, 10);
    engine_.input().setPointer(true, from);
    stepFrame();
    for (std::int64_t i = 1; i <= n && !engine_.quitRequested(); ++i) {
      float k = static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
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
    if (r.contains("arg") && !r["arg"].is_null())
      arg = static_cast<int>(wholeField(r, "arg", kIntMin, kIntMax));
    if (!o.offers(op)) {
      o.invoke(op, arg);  // writes the usual warning
      throw DriverError("object \"" + o.name() + "\" offers no operation \"" + op + "\"");
    }
    engine_.dispatch([&] { o.invoke(op, arg); });
  });
  addCommand("prefs", [this](const json&, json& reply) {
    PrefStore& prefs = engine_.prefs();
    prefs.flush();  // what the reply shows is on disk
    json values = json::object();
    for (auto& [k, v] : prefs.stored()) values[k] = v;
    reply["values"] = values;
    json pending = json::array();
    for (const std::string& key : prefs.pending()) pending.push_back(key);
    reply["pending"] = pending;
    if (!pending.empty()) reply["saveError"] = prefs.lastError();
  });
  addCommand("setpref", [this](const json& r, json&) {
    std::string key = text(r, "key");
    int value = static_cast<int>(wholeField(r, "value", kIntMin, kIntMax));
    engine_.prefs().set(key, value);
    if (!engine_.prefs().flush())
      throw DriverError("the value is kept in memory, but could not be saved: " +
                        engine_.prefs().lastError());
  });
  addCommand("trace", [this](const json& r, json& reply) {
    std::int64_t since = wholeField(r, "since", 0, std::numeric_limits<std::int64_t>::max() / 2, 0);
    const auto& events = engine_.log().events();
    json lines = json::array();
    for (auto i = static_cast<std::size_t>(since); i < events.size(); ++i)
      lines.push_back(Log::toJson(events[i]));
    reply["lines"] = lines;
    reply["next"] = events.size();
  });
  addCommand("quit", [this](const json&, json&) {
    engine_.quit();
    quit_ = true;
    if (!engine_.prefs().pending().empty())
      throw DriverError("quit, but the preferences could not be saved: " + engine_.prefs().lastError());
  });
}

}  // namespace engine
