/*
 * Reports on the running game, and also calls object operations and sets preferences; none of the
 * handlers steps a frame itself. Each one reads its request, works through the driver's engine and
 * fills the reply or throws a DriverError. No handler keeps anything between commands, so a client
 * following the trace has to carry its own position from one request to the next.
 */
#include <limits>
#include <optional>
#include <string>

#include "platform/core/trace_event.h"
#include "platform/driver/builtin_commands.h"
#include "platform/driver/driver.h"
#include "platform/driver/fields.h"

namespace engine {

using nlohmann::json;

namespace {

void describeObject(Driver& driver, const json& r, json& reply) {
  Engine& engine = driver.engine();
  std::string name = textField(r, "name");
  if (flagField(r, "all", false)) {
    json list = json::array();
    for (Object* o : engine.findAll(name)) list.push_back(driver.describe(*o));
    reply["objects"] = list;
    reply["found"] = !list.empty();
    return;
  }
  Object* o = engine.find(name);
  // An unknown name is an ordinary answer here, not an error as it is in namedObject.
  if (!o) {
    reply["found"] = false;
    return;
  }
  reply.update(driver.describe(*o));
}

void listObjects(Driver& driver, const json& r, json& reply) {
  std::string tag = r.contains("tag") ? textField(r, "tag") : "";
  json list = json::array();
  driver.engine().forEachObject([&](Object& o) {
    if (!tag.empty() && o.tag() != tag) return;
    list.push_back(
        {{"name", o.name()}, {"active", o.activeInHierarchy()}, {"position", Driver::vec(o.position())}});
  });
  reply["objects"] = list;
}

void callOperation(Driver& driver, const json& r, json&) {
  Object& o = namedObject(driver.engine(), r);
  std::string op = textField(r, "op");
  std::optional<int> arg;
  // A null arg counts as none, although a null in the other optional fields is refused. The
  // presence test must come first, because reading a const object with [] requires the key to
  // exist.
  if (r.contains("arg") && !r["arg"].is_null())
    arg = static_cast<int>(wholeField(r, "arg", kMinInt32, kMaxInt32));
  if (!o.offers(op)) {
    o.invoke(op, arg);  // writes the usual warning
    throw DriverError("object \"" + o.name() + "\" offers no operation \"" + op + "\"");
  }
  driver.engine().dispatch([&] { o.invoke(op, arg); });
}

void reportPrefs(Driver& driver, const json&, json& reply) {
  PrefStore& prefs = driver.engine().prefs();
  prefs.flush();  // what the reply shows is on disk
  json values = json::object();
  for (auto& [k, v] : prefs.stored()) values[k] = v;
  reply["values"] = values;
  json pending = json::array();
  // Keys still pending after the flush above are listed, and saveError is sent only along with
  // them.
  for (const std::string& key : prefs.pending()) pending.push_back(key);
  reply["pending"] = pending;
  if (!pending.empty()) reply["saveError"] = prefs.lastError();
}

void setPref(Driver& driver, const json& r, json&) {
  PrefStore& prefs = driver.engine().prefs();
  std::string key = textField(r, "key");
  auto value = static_cast<int>(wholeField(r, "value", kMinInt32, kMaxInt32));
  // The value is set before the save is tried, so a failed flush does not take it back.
  prefs.set(key, value);
  if (!prefs.flush())
    throw DriverError("the value is kept in memory, but could not be saved: " + prefs.lastError());
}

void readTrace(Driver& driver, const json& r, json& reply) {
  // A position in the event list, counted from 0. With 5 events, since 3 returns events 3 and 4
  // and a next of 5, which is the since for the following request. A position past the end returns
  // no lines. Negative values are refused, so the conversion to an unsigned index cannot wrap.
  std::int64_t since = wholeField(r, "since", 0, std::numeric_limits<std::int64_t>::max() / 2, 0);
  const auto& events = driver.engine().log().events();
  json lines = json::array();
  for (auto i = static_cast<std::size_t>(since); i < events.size(); ++i)
    lines.push_back(Log::toJson(events[i]));
  reply["lines"] = lines;
  reply["next"] = events.size();
}

constexpr NamedCommand kCommands[] = {{"object", describeObject}, {"objects", listObjects},
                                      {"call", callOperation},    {"prefs", reportPrefs},
                                      {"setpref", setPref},       {"trace", readTrace}};

}  // namespace

void addReadingCommands(Driver& driver) {
  for (const NamedCommand& c : kCommands) driver.addCommand(c.name, c.run);
}

}  // namespace engine
