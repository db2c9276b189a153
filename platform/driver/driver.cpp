/*
 * Answers JSON command lines with JSON replies, so that a bad request fails by itself and the
 * session goes on. run reads a line, reply serialises what handle built, and handle parses the
 * line, finds the handler by its "cmd" and turns a DriverError or JSON exception into an error
 * reply. Handlers sit in a table that the constructor fills and addCommand extends; stepFrame,
 * readPoint and describe are there for them. A quit command, a quit by the game or the end of the
 * input ends run.
 */
#include "platform/driver/driver.h"

#include <istream>
#include <ostream>

#include "platform/core/bounded_line.h"
#include "platform/core/utf8.h"
#include "platform/driver/builtin_commands.h"
#include "platform/driver/fields.h"

namespace engine {

using nlohmann::json;

namespace {

// How much of a refused line its error quotes.
constexpr std::size_t kQuoteBytes = 80;

// A line quoted in an error: invalid bytes escaped, cut on a character.
std::string quote(std::string_view line) {
  // Escaping comes first because cutUtf8 expects valid text and because it lengthens the line: 30
  // invalid bytes become 120 characters, of which 80 are kept.
  std::string text = escapeInvalidUtf8(line);
  return std::string(cutUtf8(text, kQuoteBytes));
}

}  // namespace

Driver::Driver(Engine& engine) : engine_(engine) {
  runFrame_ = [this] { engine_.step(); };
  centre_ = [](const Object& o) { return o.position(); };
  addSteppingCommands(*this);
  addInputCommands(*this);
  addReadingCommands(*this);
  addCommand("quit", [this](const json&, json&) { quitSession(); });
}

void Driver::addCommand(std::string name, Command command) {
  // A name already in the table is replaced, so a command added later overrides a built-in one.
  commands_[std::move(name)] = std::move(command);
}

void Driver::addCommand(std::string name, CommandFunction command) {
  // The lambda captures, so it cannot convert to a function pointer and picks the Command overload
  // instead of calling this one again.
  addCommand(std::move(name),
             [this, command](const json& request, json& reply) { command(*this, request, reply); });
}

void Driver::quitSession() {
  engine_.quit();
  quit_ = true;
  // quit_ is already set, so this throw only turns the reply into an error: the session still
  // ends, and exitCode gives kExitUnsaved while preferences are pending.
  if (!engine_.prefs().pending().empty())
    throw DriverError("quit, but the preferences could not be saved: " + engine_.prefs().lastError());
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
    // Exceptions are off for the parse: bad syntax gives a discarded value and the message below,
    // not the "bad field" one.
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded()) throw DriverError("not a JSON object: " + quote(line));
    if (!request.is_object()) throw DriverError("a command is a JSON object");
    std::string cmd = textField(request, "cmd");
    auto it = commands_.find(cmd);
    if (it == commands_.end()) throw DriverError("unknown command \"" + std::string(cutUtf8(cmd, 80)) + "\"");
    it->second(request, reply);
  } catch (const DriverError& e) {
    // The whole reply is replaced, so fields written before the throw are gone; what the handler
    // did to the game stays.
    reply = {{"ok", false}, {"error", e.what()}};
  } catch (const json::exception& e) {
    reply = {{"ok", false}, {"error", std::string("bad field: ") + e.what()}};
  }
  // Stamped last, and on failures too, so the frame and time are those after the command ran.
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
    // The other side may wait for this reply before it sends its next line, so it must not sit in
    // a buffer.
    out.flush();
  }
  // Only the quit command sets quit_, so a game that asked to quit by itself also passes here.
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
  // World points are taken on the plane z = 0.
  return engine_.view().worldToScreen({static_cast<float>(wx), static_cast<float>(wy), 0});
}

Vec2 Driver::readPoint(const json& request, const char* xKey, const char* yKey) const {
  return toScreen(requireField(request, xKey), requireField(request, yKey), xKey, yKey, request);
}

json Driver::describe(const Object& o) const {
  json j;
  j["found"] = true;
  j["name"] = o.name();
  j["tag"] = o.tag();
  const auto& layers = engine_.layers();
  // A layer without a name is given by its number: with 8 names, layer 3 gives its name and layer
  // 8 gives 8.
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
  // Dead children can still be in the list, so they are left out, as are dead components below.
  for (auto& c : o.children())
    if (c->alive()) children.push_back(c->name());
  j["children"] = children;
  json components = json::array();
  for (auto& c : o.components())
    if (c->alive()) components.push_back(observeComponent(*c));
  j["components"] = components;
  return j;
}

}  // namespace engine
