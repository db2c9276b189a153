/*
 * Lets a driver client read and change the one shared game record. A change is checked against the
 * type of the named field first, and a bad request throws before anything is assigned, so the
 * record keeps its old values. Both commands end in the same writer, so their replies have the
 * same shape.
 */
#include "navigation/navigation_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "navigation/game_manager1.h"
#include "platform/driver/driver.h"

namespace game {

namespace {

using nlohmann::json;

// Keeps unset apart from empty: nullopt becomes null, an empty text stays "".
json textOrNull(const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); }

// Strict about the type: 1 or "true" is refused, not converted.
void setFlag(bool& field, const std::string& name, const json& v) {
  if (!v.is_boolean()) throw engine::DriverError("\"" + name + "\" takes true or false");
  field = v.get<bool>();
}

// Null unsets the field, "" stores an empty text, and a number such as 5 throws.
void setText(std::optional<std::string>& field, const std::string& name, const json& v) {
  if (v.is_null()) {
    field.reset();
    return;
  }
  if (!v.is_string()) throw engine::DriverError("\"" + name + "\" takes a text or null");
  field = v.get<std::string>();
}

void writeState(json& reply) {
  const GameManager1& gm = GameManager1::Instance();
  reply["check"] = gm.check;
  reply["b_isRateCall"] = gm.b_isRateCall;
  reply["cut"] = gm.cut;
  reply["pato"] = textOrNull(gm.pato);
  reply["Scene_name"] = textOrNull(gm.Scene_name);
}

}  // namespace

void addNavigationCommands(engine::Driver& driver) {
  driver.addCommand("state", [](const json&, json& reply) { writeState(reply); });

  // Replies with the whole state as it is after the change.
  driver.addCommand("setstate", [](const json& r, json& reply) {
    auto field = r.find("field");
    if (field == r.end() || !field->is_string()) throw engine::DriverError("missing text field \"field\"");
    auto value = r.find("value");
    // A null value still counts as present, so only a request without the key fails here.
    if (value == r.end()) throw engine::DriverError("missing field \"value\" (null unsets a text)");
    std::string name = field->get<std::string>();
    GameManager1& gm = GameManager1::Instance();
    if (name == "check") {
      setFlag(gm.check, name, *value);
    } else if (name == "b_isRateCall") {
      setFlag(gm.b_isRateCall, name, *value);
    } else if (name == "cut") {
      // The value is read as 64 bits before it is narrowed, so 3000000000 is refused instead of
      // wrapping. A number written as 2.0 is refused too, being a float in JSON terms.
      if (!value->is_number_integer() || value->get<std::int64_t>() < INT32_MIN ||
          value->get<std::int64_t>() > INT32_MAX)
        throw engine::DriverError("\"cut\" takes a 32-bit whole number");
      gm.cut = value->get<int>();
    } else if (name == "pato") {
      setText(gm.pato, name, *value);
    } else if (name == "Scene_name") {
      setText(gm.Scene_name, name, *value);
    } else {
      throw engine::DriverError("no field \"" + name +
                                "\" in the game state (check, b_isRateCall, cut, pato, Scene_name)");
    }
    writeState(reply);
  });
}

}  // namespace game
