/*
 * Turns driver commands for pointer, touch and keys into calls on the engine's Input. The plain
 * commands only set input state and run no frame themselves, while tap, click and drag also step
 * frames, so that press and release fall in different ones. The handlers check their fields before
 * they touch Input, so a refused command leaves the input as it was. addInputCommands registers
 * the table that ties command names to handlers.
 */
#include <cstdint>
#include <string>

#include "platform/driver/builtin_commands.h"
#include "platform/driver/driver.h"
#include "platform/driver/fields.h"

namespace engine {

using nlohmann::json;

namespace {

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

void setPointer(Driver& driver, const json& r, json&) {
  Input& input = driver.engine().input();
  std::string action = textField(r, "action");
  Vec2 p = driver.readPoint(r, "x", "y");
  if (action == "down")
    input.setPointer(true, p);
  else if (action == "move")
    input.movePointer(p);
  else if (action == "up")
    input.setPointer(false, p);
  else
    throw DriverError("\"action\" must be down, move or up");
}

void setTouch(Driver& driver, const json& r, json&) {
  auto id = static_cast<int>(wholeField(r, "id", kMinInt32, kMaxInt32));
  std::string phase = textField(r, "phase");
  Vec2 p = driver.readPoint(r, "x", "y");
  for (auto& [name, value] : kPhases)
    if (phase == name) {
      driver.engine().input().setTouch(id, value, p);
      return;
    }
  throw DriverError("\"phase\" must be began, moved, stationary, ended or cancelled");
}

void setKey(Driver& driver, const json& r, json&) {
  std::string key = textField(r, "key");
  std::string action = textField(r, "action");
  if (action != "down" && action != "up") throw DriverError("\"action\" must be down or up");
  for (auto& [name, value] : kKeys)
    if (key == name) {
      driver.engine().input().setKey(value, action == "down");
      return;
    }
  throw DriverError("unknown key \"" + key + "\"");
}

// As when the window loses focus or the app goes to the background.
void loseFocus(Driver& driver, const json&, json&) { driver.engine().input().loseFocus(); }

// Pressed in one frame, released in the next.
void pressAndRelease(Driver& driver, Vec2 p) {
  Input& input = driver.engine().input();
  input.setPointer(true, p);
  // This frame runs with the pointer down. Without it, press and release would both be set before
  // the same frame.
  driver.stepFrame();
  input.setPointer(false, p);
  driver.stepFrame();
}

void tap(Driver& driver, const json& r, json&) { pressAndRelease(driver, driver.readPoint(r, "x", "y")); }

void click(Driver& driver, const json& r, json&) {
  Engine& engine = driver.engine();
  Object& o = namedObject(engine, r);
  // The screen point is worked out before the first frame runs, so o is not used again after
  // frames that might move or destroy it.
  pressAndRelease(driver, engine.view().worldToScreen(driver.centreOf(o)));
}

void drag(Driver& driver, const json& r, json&) {
  Engine& engine = driver.engine();
  // Both ends are fixed before the press, so objects that move during the drag do not bend its
  // path.
  Vec2 from = driver.toScreen(requireField(r, "from"), r);
  Vec2 to = driver.toScreen(requireField(r, "to"), r);
  std::int64_t n = wholeField(r, "frames", 1, kMaxFrames, 10);
  engine.input().setPointer(true, from);
  driver.stepFrame();
  // With the default of 10, one press frame, ten moves and one release make 12 frames. A quit
  // request cuts the moves short, but the release and its frame still follow, so the pointer is
  // not left down.
  for (std::int64_t i = 1; i <= n && !engine.quitRequested(); ++i) {
    // The share of the way covered, which reaches exactly 1 when i equals n. From x 100 to x 200
    // in 4 frames, the pointer visits 125, 150, 175 and 200.
    float k = static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
    engine.input().movePointer({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    driver.stepFrame();
  }
  engine.input().setPointer(false, to);
  driver.stepFrame();
}

// "visible": whether the pointer cursor is shown.
void reportCursor(Driver& driver, const json&, json& reply) {
  reply["visible"] = driver.engine().input().cursorVisible();
}

constexpr NamedCommand kCommands[] = {
    {"pointer", setPointer}, {"touch", setTouch}, {"key", setKey},         {"blur", loseFocus}, {"tap", tap},
    {"drag", drag},          {"click", click},    {"cursor", reportCursor}};

}  // namespace

void addInputCommands(Driver& driver) {
  for (const NamedCommand& c : kCommands) driver.addCommand(c.name, c.run);
}

}  // namespace engine
